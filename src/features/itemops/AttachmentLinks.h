#pragma once
// Removal of the link that an attachment saved from an e-mail keeps to its message: the user extended
// attributes whose names begin with kLabelPrefix, matched ignoring letter case, item by item, with or
// without a question per item. Nothing is reported; the caller learns which item the run ended on.
// Updating the window's label and the remembered item is the caller's.

#include "FileItem.h"

#include <QList>

class QObject;

namespace ItemOps {

inline constexpr char kLabelPrefix[] = "com.apple.metadata:kMDLabel_";

// App.ActSuppLienPj. fromWindow: an empty list asks for one file (starting at chooserStart), and the
// questions are sheets on window. The result is the item the run ended on (the last entry, or the one
// answered "Arrêter"); null when the list stayed empty.
Platform::FileItem ActSuppLienPj(const QList<Platform::FileItem>& items, bool ask, bool fromWindow,
                                 const Platform::FileItem& chooserStart, QObject* window);

} // namespace ItemOps
