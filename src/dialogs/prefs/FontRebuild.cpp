/*
 * Lets only one font rebuild run at a time and queues every caller's callback until it ends.
 * rebuildFontList queues the callback, and if nothing is running it starts Fncts::measureFonts
 * through Platform::startJob, watched by a QFutureWatcher parented to the application. When the
 * watcher reports finished, takeOver adopts the measured fonts, finds the stored list font again
 * by name, clears the running flag and calls the queued callbacks whose context object still
 * exists. A request made while a rebuild runs only joins that rebuild's queue.
 */
#include "FontRebuild.h"

#include "App.h"
#include "FnctsState.h"
#include "FontTables.h"
#include "ProgramThreads.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QList>
#include <QPointer>

#include <utility>

namespace Prefs {

namespace {

struct Waiter
{
    // Guarded pointer: it turns null once the object is destroyed, and takeOver then skips done.
    QPointer<QObject> context;
    std::function<void()> done;
};

QList<Waiter>& waiters()
{
    static QList<Waiter> list;
    return list;
}

// Set by rebuildFontList and cleared only in takeOver; while it is set, new requests are only
// queued.
bool running = false;

void takeOver(const Fncts::MeasuredFonts& measured)
{
    // Read the stored font now, not when the rebuild started: an Ok meanwhile may have chosen another.
    App& app = App::get();
    const int index = app.IndLstBxFont[0];
    // An index outside the table gives an empty name; mid(1) leaves out the first character of the
    // table entry.
    const QString name =
        index >= 0 && index < Fncts::TabFontNoms.size() ? Fncts::TabFontNoms.at(index).mid(1) : QString();
    app.IndLstBxFont[0] = Fncts::adoptFonts(measured, name);
    // Cleared before the callbacks run, so that a callback may start a new rebuild.
    running = false;
    // The queue is emptied before any callback runs, so a callback that calls rebuildFontList
    // queues into a fresh list and is not called by this loop.
    const QList<Waiter> toCall = std::exchange(waiters(), {});
    for (const Waiter& w : toCall) {
        if (w.context && w.done)
            w.done();
    }
}

} // namespace

bool rebuildFontList(QObject* context, std::function<void()> done)
{
    // The starting caller is queued too, so it is called at the end like every later one.
    waiters().append(Waiter{context, std::move(done)});
    if (running)
        return false;
    running = true;
    const Fncts::FontSource* source = Fncts::fontSource();
    // Parented to the application, not to a window, so it outlives a closed window; it deletes
    // itself after takeOver.
    auto* watcher = new QFutureWatcher<Fncts::MeasuredFonts>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
        takeOver(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(Platform::startJob([source] { return Fncts::measureFonts(source); }));
    return true;
}

bool fontListRebuilding()
{
    return running;
}

} // namespace Prefs
