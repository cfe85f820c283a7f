/*
 * Fills the program's seams with implementations backed by Qt and the session D-Bus.
 * installRealSeams points each seam at a function-static object, except the sounds, which live on
 * the heap and are freed by a post routine when the application object is destroyed. Sounds keep a
 * few voices per sound so that repeated plays overlap instead of cutting each other off. Revealing
 * an item asks the file manager over D-Bus, then falls back to opening its folder. Dialogs run
 * modally and return the clicked button or the chosen path as native bytes.
 */
#include "RealSeams.h"

#include "FileItem.h"
#include "MessageDialog.h"
#include "Seams.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSoundEffect>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace Platform {
namespace {

class QtModifiers final : public ModifierSource
{
public:
    // Asks the window system for the keys held now, not those of the last event.
    Modifiers current() const override { return modifiersFromQt(QGuiApplication::queryKeyboardModifiers()); }
};

class QtScreens final : public ScreenSource
{
public:
    // The primary screen comes first, then the others in Qt's order; with no primary screen the
    // list holds only the others.
    QList<ScreenInfo> screens() const override
    {
        QList<ScreenInfo> out;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary)
            out.append({primary->geometry(), primary->availableGeometry()});
        for (QScreen* s : QGuiApplication::screens()) {
            if (s != primary)
                out.append({s->geometry(), s->availableGeometry()});
        }
        return out;
    }
};

class QtSounds final : public SoundOutput
{
public:
    void beep() override { QApplication::beep(); }

    bool play(Sound sound) override
    {
        // Nobody waits for a sound on the window's thread: a play that comes while the same sound still
        // plays gets a voice of its own, so that neither is cut off.
        Voices& v = voices_[index(sound)];
        // lengthTicks counts sixtieths of a second: 30 ticks gives 30 * 1000 / 60 + 100 = 600 ms.
        const qint64 lengthMs = lengthTicks(sound) * 1000 / 60 + kVoiceMarginMs;
        Voice* chosen = nullptr;
        for (Voice& voice : v) {
            // A voice is reused once it has stopped, or once its length plus margin has passed
            // since it started.
            if (!voice.effect->isPlaying() || voice.started.hasExpired(lengthMs)) {
                chosen = &voice;
                break;
            }
        }
        // Every voice is busy: a new one is made, up to kMaxVoices for this sound, past which the
        // play is refused.
        if (!chosen) {
            if (v.size() >= kMaxVoices)
                return false;
            QSoundEffect* effect = load(sound);
            if (!effect)
                return false;
            v.push_back(Voice{std::unique_ptr<QSoundEffect>(effect), {}});
            // Taken after the push, since push_back may move the voices already in the vector.
            chosen = &v.back();
        }
        // An effect that failed to load stays in the list but never plays.
        if (chosen->effect->status() == QSoundEffect::Error)
            return false;
        chosen->effect->play();
        // Restarted with each play, for the length test above.
        chosen->started.start();
        return true;
    }

    bool isPlaying(Sound sound) const override
    {
        const Voices& v = voices_[index(sound)];
        return std::any_of(v.begin(), v.end(), [](const Voice& voice) { return voice.effect->isPlaying(); });
    }

    qint64 lengthTicks(Sound sound) const override
    {
        // Our sound files are 16-bit mono 44.1 kHz WAV: the length follows from the data size.
        QFile f(resourcePath(sound));
        if (!f.open(QIODevice::ReadOnly) || f.size() <= 44)
            return 0;
        // The 44-byte WAV header is skipped and the two bytes of each sample are counted: 88244
        // bytes give 44100 samples, 60 ticks. An unreadable or header-only file gives 0.
        return (f.size() - 44) / 2 * 60 / 44100;
    }

    void setVolume(int volume) override
    {
        // Clamped to 0..100 and applied to every voice made so far; voices made later take it in
        // load.
        volume_ = qBound(0, volume, 100);
        for (Voices& v : voices_) {
            for (Voice& voice : v)
                voice.effect->setVolume(volume_ / 100.0);
        }
    }

private:
    // Per sound.
    static constexpr std::size_t kMaxVoices = 4;
    // Without an audio device a voice may never report its end: it is free again once its length has passed.
    static constexpr qint64 kVoiceMarginMs = 100;

    struct Voice
    {
        std::unique_ptr<QSoundEffect> effect;
        QElapsedTimer started;
    };
    using Voices = std::vector<Voice>;

    static int index(Sound s) { return static_cast<int>(s); }
    static QString resourcePath(Sound s)
    {
        // The Sound value indexes both this table and voices_, each five long.
        static const char* const names[] = {"Bip", "Bop", "Whit", "Zoum", "Poc"};
        return QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(names[index(s)]));
    }

    QSoundEffect* load(Sound s) const
    {
        // A missing resource gives no voice, so play returns false.
        if (!QFile::exists(resourcePath(s)))
            return nullptr;
        auto* e = new QSoundEffect;
        // "qrc" before ":/sounds/…" makes the qrc: URL that QSoundEffect needs.
        e->setSource(QUrl(QStringLiteral("qrc") + resourcePath(s)));
        e->setVolume(volume_ / 100.0);
        return e;
    }

    std::array<Voices, 5> voices_;
    int volume_ = 80;
};

class QtDesktop final : public Desktop
{
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool revealItem(const QByteArray& nativePath) override
    {
        // URLs built from the bytes, so that a name that is not UTF-8 still names the item.
        const FileItem item(nativePath);
        // A null item has nothing to reveal.
        if (item.isNull())
            return false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.FileManager1"),
                QStringLiteral("/org/freedesktop/FileManager1"),
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
            // The encoded URL is plain ASCII, so fromLatin1 keeps its bytes; the empty string is
            // the startup id.
            call << QStringList{QString::fromLatin1(item.url().toEncoded())} << QString();
            // Waits up to three seconds; an error reply or a timeout falls through to opening the
            // folder.
            const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
            if (reply.type() == QDBusMessage::ReplyMessage)
                return true;
        }
        // The item's parent folder opens instead, or the item itself when it has no parent.
        const FileItem folder = item.hasParent() ? item.parent() : item;
        return QDesktopServices::openUrl(folder.url());
    }

    void setClipboardText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString clipboardText() const override { return QGuiApplication::clipboard()->text(); }
};

class QtDialogs final : public DialogService
{
public:
    DiagBoxResult showMessage(const MessageRequest& r) override
    {
        // A window that is not a widget gives a dialog without a parent.
        QWidget* parent = qobject_cast<QWidget*>(r.window);
        MessageDialog box(r, parent);
        // A sheet blocks only its parent window; otherwise exec makes the box application modal.
        if (r.sheet && parent)
            box.setWindowModality(Qt::WindowModal);
        box.exec();
        return box.answer();
    }

    QByteArray choose(const ChooserRequest& r) override
    {
        QWidget* parent = qobject_cast<QWidget*>(r.window);
        // The prompt says what to choose: it goes in the title, and the buttons keep their own verbs.
        QString title = r.title;
        if (!r.prompt.isEmpty())
            title = title.isEmpty() ? r.prompt : title + QStringLiteral(" — ") + r.prompt;
        QFileDialog dialog(parent, title, r.initialFolder);
        QFileDialog::Options options;
        if (r.showHidden) {
            // Hidden items take Qt's own dialog; any other request keeps the platform's.
            options |= QFileDialog::DontUseNativeDialog;
            dialog.setFilter(dialog.filter() | QDir::Hidden | QDir::System);
        }
        // The options are set whole here, so ShowDirsOnly is added after them, below.
        dialog.setOptions(options);
        if (!r.filter.isEmpty())
            dialog.setNameFilter(r.filter);
        switch (r.kind) {
        case ChooserRequest::OpenFile:
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case ChooserRequest::OpenFolder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
            break;
        case ChooserRequest::SaveFile:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.selectFile(r.suggestedName);
            break;
        }
        // Cancel or an empty selection gives an empty array.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // The path in the system's encoding of file names, as the native byte paths elsewhere are.
        return QFile::encodeName(dialog.selectedFiles().constFirst());
    }
};

class MessageBoxDevCheck final : public DevCheckSink
{
public:
    // Each report blocks on its own box with only an OK button until it is dismissed.
    void report(const QString& message) override
    {
        MessageRequest request;
        request.message = message;
        request.icon = MessageRequest::NoIcon;
        MessageDialog box(request);
        box.exec();
    }
};

// Owned here: null before the first install and after releaseSounds.
QtSounds* realSounds = nullptr;

// Runs as a post routine while the application object is destroyed, and clears the sounds seam
// only when it still points here, so that a seam installed in its place is kept.
void releaseSounds()
{
    // Sound objects must go before the application object does, not with the statics.
    if (seams().sounds == realSounds)
        seams().sounds = nullptr;
    delete realSounds;
    // Reset so that a later installRealSeams makes a new one.
    realSounds = nullptr;
}

} // namespace

void installRealSeams()
{
    // Made on the first call and shared by every later one.
    static QtModifiers modifiers;
    static QtScreens screens;
    static QtDesktop desktop;
    static QtDialogs dialogs;
    static MessageBoxDevCheck devCheck;
    Seams& s = seams();
    s.modifiers = &modifiers;
    s.screens = &screens;
    s.desktop = &desktop;
    s.dialogs = &dialogs;
    s.devCheck = &devCheck;
    // The sounds and their post routine are made once, however often this runs.
    if (!realSounds) {
        realSounds = new QtSounds;
        qAddPostRoutine(releaseSounds);
    }
    // Each call points the seam back at the same sounds.
    s.sounds = realSounds;
}

} // namespace Platform
