#pragma once
// The program's one way to reach each outside thing: the tick clock, modifier keys, screens,
// sounds and beeps, opening URLs and revealing items, dialogs, and the developer self-check sink.
// Real implementations are installed at start-up; tests install the fakes of tests/support.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>

class QObject;

namespace Platform {

// Time in ticks of 1/60 s, as the program counts its waits and floods.
class TickClock
{
public:
    virtual ~TickClock() = default;
    virtual qint64 ticks() const = 0;
    // Lets other threads and the sound back end run while a bounded wait spins.
    virtual void yield() = 0;
};

// Command, Option, Control and Shift as the program names them.
struct Modifiers
{
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;
    bool operator==(const Modifiers&) const = default;
};

// The one mapping of the keyboard: Command = Ctrl, Option = Alt, Control = Meta.
Modifiers modifiersFromQt(Qt::KeyboardModifiers mods);

class ModifierSource
{
public:
    virtual ~ModifierSource() = default;
    virtual Modifiers current() const = 0;
};

struct ScreenInfo
{
    QRect geometry;
    QRect available;
};

class ScreenSource
{
public:
    virtual ~ScreenSource() = default;
    // The main display first.
    virtual QList<ScreenInfo> screens() const = 0;
};

enum class Sound { Bip, Bop, Whit, Zoum, Poc };

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual void beep() = 0;
    // Starts the sound; returns false when it could not be started.
    virtual bool play(Sound sound) = 0;
    virtual bool isPlaying(Sound sound) const = 0;
    // Length of the sound in ticks, 0 when unknown.
    virtual qint64 lengthTicks(Sound sound) const = 0;
    virtual void setVolume(int volume0to100) = 0;
};

class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the item selected in a file manager window.
    virtual bool revealItem(const QByteArray& nativePath) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() const = 0;
};

// Results of the program's message dialog.
enum DiagBoxResult { DiagNone = 0, DiagAction = 1, DiagCancel = 2, DiagAlternate = 3 };

struct MessageRequest
{
    enum Icon { NoIcon = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
    int icon = Note;
    QObject* window = nullptr; // the window the dialog belongs to, or null
    bool sheet = false;
};

struct ChooserRequest
{
    enum Kind { OpenFile, OpenFolder, SaveFile };
    Kind kind = OpenFile;
    QString title;
    QString prompt;
    QString initialFolder;
    QString suggestedName;
    // Name filter in Qt's form, for example "text (*.txt)"; empty shows every item.
    QString filter;
    bool showHidden = false;
    QObject* window = nullptr;
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual DiagBoxResult showMessage(const MessageRequest& request) = 0;
    // The chosen native path, or an empty array when cancelled.
    virtual QByteArray choose(const ChooserRequest& request) = 0;
};

class DevCheckSink
{
public:
    virtual ~DevCheckSink() = default;
    virtual void report(const QString& message) = 0;
};

struct Seams
{
    TickClock* clock = nullptr;
    ModifierSource* modifiers = nullptr;
    ScreenSource* screens = nullptr;
    SoundOutput* sounds = nullptr;
    Desktop* desktop = nullptr;
    DialogService* dialogs = nullptr;
    DevCheckSink* devCheck = nullptr;
};

// The seams in force. Unset seams fall back to harmless built-ins (a real clock, no modifiers,
// one 1920x1080 screen, silence, a desktop that refuses, dialogs answering "none", stderr).
Seams& seams();

TickClock& clock();
ModifierSource& modifiers();
ScreenSource& screens();
SoundOutput& sounds();
Desktop& desktop();
DialogService& dialogs();
DevCheckSink& devCheck();

} // namespace Platform
