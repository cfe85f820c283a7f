/*
 * DialogScope brackets each dialog and counts how deeply dialogs are nested. On leaving it
 * restores the flags, and once the count is back to zero it posts the steps queued by AfterDialogs
 * to the event loop. MyDialogBox and the three choosers each open a scope, build a request for the
 * dialog seam and translate its answer. The chooser's start rules work on the ChooserStart facts
 * that chooserStartOf reads from the item.
 */
#include "Dialogs.h"

#include "BlockUi.h"
#include "DataFolder.h"
#include "FnctsFiles.h"
#include "FnctsState.h"
#include "FrameDevCheck.h"
#include "Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace Fncts {

namespace {

// The number of DialogScopes alive now; zero means no dialog of the program is up.
int nestingDepth = 0;

struct WaitingStep
{
    // A guarded pointer that becomes null when the context is destroyed, and then the step is
    // dropped.
    QPointer<QObject> context;
    std::function<void()> step;
};

QList<WaitingStep>& waitingSteps()
{
    static QList<WaitingStep> steps;
    return steps;
}

// True while a flush is queued on the event loop, so that at most one is pending.
bool flushPosted = false;

void runWaitingSteps()
{
    // Cleared first so that a dialog closing during a step can queue a fresh flush.
    flushPosted = false;
    // A step may open a dialog of its own: the rest wait for it too.
    while (nestingDepth == 0 && !waitingSteps().isEmpty()) {
        const WaitingStep next = waitingSteps().takeFirst();
        if (next.context)
            next.step();
    }
}

void postWaitingSteps()
{
    // Without an application object there is no event loop to run the flush, so the steps stay
    // queued.
    if (flushPosted || waitingSteps().isEmpty() || !QCoreApplication::instance())
        return;
    flushPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &runWaitingSteps);
}

int platformIcon(int iconKind)
{
    // The platform numbers its kinds note 0, caution 1, stop 2, question 3, none -1.
    switch (iconKind) {
    // Example: IconQuestion (2) gives the platform's 3 and IconStop (3) gives 2, as the two
    // numberings swap them.
    case IconNote:
        return 0;
    case IconCaution:
        return 1;
    case IconQuestion:
        return 3;
    case IconStop:
        return 2;
    default:
        return -1;
    }
}

QString forDisplay(const QString& text)
{
    // Turns CRLF and a lone CR into LF: "a\r\nb\rc" becomes "a\nb\nc".
    static const QRegularExpression crs(QStringLiteral("\r\n?"));
    return QString(text).replace(crs, QStringLiteral("\n"));
}

QByteArray documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const FileItem folder = docs.isEmpty() ? FileItem() : FileItem::fromLocalPath(docs);
    // Empty when the platform gives no Documents location or IsDoss_f rejects it; the chooser then
    // falls back to the program's folder.
    return IsDoss_f(folder) ? folder.path() : QByteArray();
}

QByteArray programFolder()
{
    return RetDossCetApp().path();
}

Platform::FileItem choose(Platform::ChooserRequest::Kind kind, const Platform::FileItem& start,
                          const QString& prompt, const QString& filter, const QString& suggestedName,
                          QObject* parent, bool blockOthers)
{
    DialogScope scope(parent, blockOthers);
    const ChooserStart facts = chooserStartOf(start);
    Platform::ChooserRequest request;
    request.kind = kind;
    request.prompt = prompt;
    request.filter = filter;
    request.initialFolder =
        QFile::decodeName(chooserInitialFolder(facts, documentsFolder(), programFolder()));
    if (kind == Platform::ChooserRequest::SaveFile)
        request.suggestedName = chooserSuggestedName(facts, suggestedName);
    request.window = scope.sheet() ? parent : nullptr;
    const QByteArray chosen = Platform::dialogs().choose(request);
    return chosen.isEmpty() ? Platform::FileItem() : Platform::FileItem(chosen);
}

} // namespace

DialogScope::DialogScope(QObject* parent, bool blockOthers)
    : parent_(parent), blockOthers_(blockOthers), savedMenu_(DrapMenu), savedDiagBox_(DrapDiagBox)
{
    // Read before the increment, because only the outermost scope may cover the other windows.
    const bool outermost = nestingDepth == 0;
    ++nestingDepth;
    DrapDiagBox = true;
    DrapMenu = false;
    // A non-blocking dialog is always a sheet. A blocking one is a sheet only when it is outermost
    // and the covering took effect, so a nested blocking dialog gets no window.
    if (!blockOthers) {
        sheet_ = true;
    } else if (outermost) {
        covered_ = CtrlDsFenetrDiag(parent, true);
        sheet_ = covered_;
    }
}

DialogScope::~DialogScope()
{
    // Only the scope that covered the windows uncovers them. parent_ is guarded, so a destroyed
    // parent is passed as null.
    if (covered_)
        CtrlDsFenetrDiag(parent_.data(), false);
    if (blockOthers_ && parent_)
        WrkArrSegButBugF(parent_.data());
    // The dialog held DrapMenu down: finding it up again means a job ended meanwhile and put back the idle
    // state, which the busy state found at the start must not overwrite.
    DrapMenu = DrapMenu || savedMenu_;
    DrapDiagBox = savedDiagBox_;
    // The queued steps are posted only when the outermost dialog closes.
    --nestingDepth;
    if (nestingDepth == 0)
        postWaitingSteps();
}

void AfterDialogs(QObject* context, std::function<void()> step)
{
    // A step runs at once only when nothing is queued either, so it never overtakes older steps
    // still waiting.
    if (nestingDepth == 0 && waitingSteps().isEmpty()) {
        step();
        return;
    }
    waitingSteps().append({QPointer<QObject>(context), std::move(step)});
    if (nestingDepth == 0)
        postWaitingSteps();
}

int MyDialogBox(const QString& message, const QString& explanation, const QString& actionCaption,
                const QString& cancelCaption, const QString& altCaption, int iconKind, QObject* parent,
                bool blockOthers)
{
    DialogScope scope(parent, blockOthers);
    // The fault is reported and the dialog still goes ahead with the empty caption.
    if (actionCaption.isEmpty())
        DevCheckLines(QStringLiteral("My DialogBox, BtnAct = ''"));
    Platform::MessageRequest request;
    request.icon = platformIcon(iconKind);
    request.actionCaption = actionCaption;
    request.cancelCaption = cancelCaption;
    request.alternateCaption = altCaption;
    request.message = message.isEmpty() ? QStringLiteral(" ") : forDisplay(message);
    request.explanation = forDisplay(explanation);
    request.window = scope.sheet() ? parent : nullptr;
    request.sheet = scope.sheet() && parent;
    const int answer = Platform::dialogs().showMessage(request);
    // Any answer outside DiagAction..DiagAlternate is returned as DiagNone.
    return answer >= Platform::DiagAction && answer <= Platform::DiagAlternate ? answer : Platform::DiagNone;
}

Platform::FileItem MyDialogLoad(const Platform::FileItem& start, const QString& prompt, const QString& filter,
                                QObject* parent, bool blockOthers)
{
    return choose(Platform::ChooserRequest::OpenFile, start, prompt, filter, {}, parent, blockOthers);
}

Platform::FileItem MyDialogFolder(const Platform::FileItem& start, const QString& prompt, QObject* parent,
                                  bool blockOthers)
{
    return choose(Platform::ChooserRequest::OpenFolder, start, prompt, {}, {}, parent, blockOthers);
}

Platform::FileItem MyDialogSave(const Platform::FileItem& start, const QString& prompt, const QString& filter,
                                const QString& suggestedName, QObject* parent, bool blockOthers)
{
    return choose(Platform::ChooserRequest::SaveFile, start, prompt, filter, suggestedName, parent,
                  blockOthers);
}

ChooserStart chooserStartOf(const Platform::FileItem& start)
{
    ChooserStart facts;
    if (start.isNull())
        return facts;
    facts.present = true;
    facts.isFolder = IsDoss_f(start);
    facts.path = start.path();
    if (start.hasParent())
        facts.parentPath = start.parent().path();
    facts.name = start.name();
    facts.extension = Extension_f(start, true);
    return facts;
}

QByteArray chooserInitialFolder(const ChooserStart& start, const QByteArray& documents,
                                const QByteArray& programFolder)
{
    // Example: a start of /a/b/report.txt gives /a/b; no start and no Documents folder gives the
    // program's folder.
    if (start.present && start.isFolder)
        return start.path;
    if (start.present && !start.parentPath.isEmpty())
        return start.parentPath;
    return documents.isEmpty() ? programFolder : documents;
}

QString chooserSuggestedName(const ChooserStart& start, const QString& suggestedName)
{
    // A name from the caller wins. A missing, folder or parentless start also returns it
    // unchanged, which may be empty.
    if (!suggestedName.isEmpty() || !start.present || start.isFolder || start.parentPath.isEmpty())
        return suggestedName;
    // The extension is measured on the normalised name, so a decomposed name is cut at its dot.
    const QString name = start.name.normalized(QString::NormalizationForm_C);
    const QString extension = start.extension.normalized(QString::NormalizationForm_C);
    if (extension.isEmpty() || !name.endsWith(extension))
        return name;
    // Example: "report.txt" with extension ".txt" gives "report".
    return name.left(name.size() - extension.size());
}

} // namespace Fncts
