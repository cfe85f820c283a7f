#pragma once
// The developer self-check message: reports a broken internal expectation and lets the caller repair.

#include <QString>

namespace Fncts {

// Sends "Error ! Please contact the authors." and the detail line to the self-check sink.
void DevCheckMessage(const QString& detail);

} // namespace Fncts
