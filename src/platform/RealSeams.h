#pragma once
// Installs the real, widget-backed implementation of every seam. Called once by main().

namespace Platform {
void installRealSeams();
}
