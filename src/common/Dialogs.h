#pragma once
// The program's one way to ask the user something: the message dialog and the file and folder
// choosers. Around each dialog the shared flags are kept consistent (DrapDiagBox up, DrapMenu held
// down, both put back on every way out) and, when asked, the other windows are covered while the dialog
// is a sheet on its parent. Showing the dialog itself is the dialog seam's business.

#include "FileItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace Fncts {

// DiagBoxIcon: any other value shows no icon.
enum DiagBoxIcon { IconNote = 0, IconCaution = 1, IconQuestion = 2, IconStop = 3 };

// The flags and covers of one dialog, from its start to its end, however it ends. A dialog opened while
// another is up leaves the covers to the outermost one and puts back the flags it found; an idle state
// put back while it was up (a job that ended) is kept, as it is the true one now.
class DialogScope
{
public:
    DialogScope(QObject* parent, bool blockOthers);
    ~DialogScope();
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    // Whether the dialog is to be a sheet on the parent.
    bool sheet() const { return sheet_; }

private:
    QPointer<QObject> parent_;
    bool blockOthers_;
    bool covered_ = false;
    bool sheet_ = false;
    bool savedMenu_;
    bool savedDiagBox_;
};

// Runs the step now when none of the program's dialogs is up; otherwise once the last of them has closed,
// from the event loop, in the order asked, as the program's timers wait for dialogs. A step whose context
// is gone by then is dropped.
void AfterDialogs(QObject* context, std::function<void()> step);

// Result DiagBoxResult: 1 action, 2 cancel, 3 alternate, 0 none. Empty cancel or alternate captions give
// no such button; an empty action caption is a caller error (self-check message, default caption).
int MyDialogBox(const QString& message, const QString& explanation, const QString& actionCaption,
                const QString& cancelCaption, const QString& altCaption, int iconKind, QObject* parent,
                bool blockOthers);

// The chosen item, or a null item when the user cancels. The chooser opens in start when it is a
// folder, else in its parent, else in the Documents folder, else in the program's folder.
Platform::FileItem MyDialogLoad(const Platform::FileItem& start, const QString& prompt, const QString& filter,
                                QObject* parent, bool blockOthers);
Platform::FileItem MyDialogFolder(const Platform::FileItem& start, const QString& prompt, QObject* parent,
                                  bool blockOthers);
// An empty suggestedName with a file start suggests the start's name without its extension.
Platform::FileItem MyDialogSave(const Platform::FileItem& start, const QString& prompt, const QString& filter,
                                const QString& suggestedName, QObject* parent, bool blockOthers);

// The start-folder rule and the save-name rule, over what is known of the start item.
struct ChooserStart
{
    bool present = false;
    bool isFolder = false; // a real folder; a package counts as a file
    QByteArray path;
    QByteArray parentPath; // empty when the item has no parent
    QString name;
    QString extension; // with its dot; empty for none and for a dot-file
};

ChooserStart chooserStartOf(const Platform::FileItem& start);
QByteArray chooserInitialFolder(const ChooserStart& start, const QByteArray& documents,
                                const QByteArray& programFolder);
QString chooserSuggestedName(const ChooserStart& start, const QString& suggestedName);

} // namespace Fncts
