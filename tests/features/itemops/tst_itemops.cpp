// The operations on one chosen item and the attachment-link removal, on real trees with the dialog,
// sound and key fakes: what each does on disk, what it asks and sounds, and the last chosen item.

#include "AttachmentLinks.h"
#include "ColonPath.h"
#include "ItemOperations.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>

using Platform::DiagAction;
using Platform::DiagAlternate;
using Platform::DiagCancel;
using Platform::FileItem;
using Platform::Sound;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// Sets the attribute on the item itself, not on a link's target, and creates or replaces it. A
// failing QCOMPARE here records the failure and returns only from this helper, so the calling test
// carries on.
void setXattr(const QByteArray& path, const QByteArray& name, const QByteArray& value)
{
    QCOMPARE(::lsetxattr(path.constData(), name.constData(), value.constData(), size_t(value.size()), 0), 0);
}

// Lists the attribute names of the item itself. The kernel returns them as one NUL-separated
// block, and only the "user." names are kept, sorted so that comparisons do not depend on listing
// order. For example, "user.b\0security.x\0user.a\0" gives {user.a, user.b}.
QList<QByteArray> userXattrs(const QByteArray& path)
{
    QByteArray buf(4096, '\0');
    const ssize_t n = ::llistxattr(path.constData(), buf.data(), size_t(buf.size()));
    QList<QByteArray> out;
    // A failed listing (n < 0) counts as no attributes. The empty piece after the last NUL never
    // starts with "user.", so it is dropped.
    for (const QByteArray& name : buf.left(n < 0 ? 0 : n).split('\0')) {
        if (name.startsWith("user."))
            out.append(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The attribute-name prefix that ActSuppLienPj removes. Tests add suffixes to it, or cut it, to
// build names that match and names that must not.
const QByteArray kLabel = QByteArrayLiteral("user.com.apple.metadata:kMDLabel_");

// Queues the paths the fake chooser returns. Each chooser opened takes the next one in order, and
// with the queue empty the chooser ends with nothing picked.
void choose(const QList<QByteArray>& paths)
{
    for (const QByteArray& p : paths)
        fakes().dialogs.chosen.enqueue(p);
}

// Queues the buttons the fake question dialog returns, one per question, in the order the
// questions come.
void answer(const QList<Platform::DiagBoxResult>& answers)
{
    for (Platform::DiagBoxResult a : answers)
        fakes().dialogs.answers.enqueue(a);
}

} // namespace

// Each test builds a real tree and queues chooser picks and dialog answers. It then calls one
// ItemOps function and checks the disk, the recorded dialogs and choosers, the sounds, and the
// last item handed back.
class TestItemOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so queued picks, answers, sounds, held
    // keys and a whileUp hook never carry from one row to the next.
    void init() { fakes().reset(); }

    // The first chooser picks "full", where a.txt already exists. The copy is refused with one
    // beep and no sound, the file there is kept, and last still becomes the item. The second pick,
    // "empty", succeeds and plays Bop, and the beep count stays at 1.
    void copyNeverReplacesAndReportsBySound()
    {
        TempTree t;
        t.file("a.txt", "new");
        t.file("full/a.txt", "kept");
        t.folder("empty");
        FileItem last;
        choose({t.path("full"), t.path("empty")});
        ItemOps::CopyFichDoss(FileItem(t.path("a.txt")), last);
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().sounds.played.isEmpty());
        QCOMPARE(t.read("full/a.txt"), QByteArray("kept"));
        QCOMPARE(last, FileItem(t.path("a.txt")));
        // The chooser opens in the item's folder.
        QCOMPARE(fakes().dialogs.choosers.first().initialFolder, QString::fromUtf8(t.root()));

        ItemOps::CopyFichDoss(FileItem(t.path("a.txt")), last);
        QCOMPARE(t.read("empty/a.txt"), QByteArray("new"));
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Bop});
        QCOMPARE(fakes().sounds.beeps, 1);
    }

    // Operation codes: 0 copy, 1 alias, 2 link, 3 deletion. Deletion appears only with no item at
    // all.
    void nothingChosenChangesNothing_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("nullItem");
        for (bool nullItem : {true, false}) {
            const char* how = nullItem ? "no item" : "chooser cancelled";
            QTest::addRow("copy, %s", how) << 0 << nullItem;
            QTest::addRow("alias, %s", how) << 1 << nullItem;
            QTest::addRow("link, %s", how) << 2 << nullItem;
        }
        QTest::addRow("deletion, no item") << 3 << true;
    }
    void nothingChosenChangesNothing()
    {
        QFETCH(int, operation);
        QFETCH(bool, nullItem);
        TempTree t;
        // With a real item the chooser queue is empty, so the chooser is shown and comes back with
        // nothing.
        const FileItem item = nullItem ? FileItem() : FileItem(t.file("a.txt"));
        const FileItem before(t.path("earlier"));
        FileItem last = before;
        if (operation == 0)
            ItemOps::CopyFichDoss(item, last);
        else if (operation == 3)
            ItemOps::SuppElt(item, last);
        else
            ItemOps::CreerAlias(item, operation == 1, last);
        // With nothing to act on, last keeps its earlier value, nothing sounds, and no chooser
        // opens when there is no item. With an item, exactly one chooser opens and the tree still
        // holds only a.txt.
        QCOMPARE(last, before);
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().sounds.played.isEmpty());
        QCOMPARE(fakes().dialogs.choosers.size(), nullItem ? 0 : 1);
        QCOMPARE(t.list(), nullItem ? QList<QByteArray>() : QList<QByteArray>{"a.txt"});
    }

    // The newline in the name must appear as the symbol U+240A in every question. The explanation
    // is the folder's path as AbsPath_f gives it, followed directly by the shown name. All three
    // questions are cancelled, so the file stays.
    void questionsShowControlCharactersAsSymbols()
    {
        TempTree t;
        const FileItem item(t.file("a\nb"));
        const QString shown = Fncts::AbsPath_f(FileItem(t.root()), true) + QStringLiteral("a\u240Ab");
        FileItem last;
        answer({DiagCancel, DiagCancel, DiagCancel});
        ItemOps::SuppElt(item, last);
        ItemOps::SwitchVisible(item, true);
        ItemOps::ActSuppLienPj({item}, true, false, FileItem(), nullptr);
        QCOMPARE(fakes().dialogs.messages.size(), 3);
        for (const Platform::MessageRequest& m : std::as_const(fakes().dialogs.messages))
            QCOMPARE(m.explanation, shown);
        QVERIFY(t.exists("a\nb"));
    }

    // The first question is cancelled: the link stays, yet last is already set to it. The second
    // question is confirmed: the link itself goes, and the folder it points to keeps its file.
    void deletionAsksAndNeverFollowsALink()
    {
        TempTree t;
        t.file("outside/keep.txt", "keep");
        const FileItem link(t.symlink("list/link", t.path("outside")));
        FileItem last;
        answer({DiagCancel, DiagAction});
        ItemOps::SuppElt(link, last);
        QVERIFY(t.exists("list/link"));
        QCOMPARE(last, link);
        QVERIFY(fakes().sounds.played.isEmpty());
        const Platform::MessageRequest& question = fakes().dialogs.messages.first();
        QCOMPARE(question.message, QStringLiteral("Êtes-vous sûr de vouloir supprimer cet élément ?"));
        QCOMPARE(question.explanation, Fncts::AbsPath_f(link, true));
        QCOMPARE(question.cancelCaption, QStringLiteral("Ne pas supprimer"));

        ItemOps::SuppElt(link, last);
        QVERIFY(!t.exists("list/link"));
        QCOMPARE(t.read("outside/keep.txt"), QByteArray("keep"));
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Whit});
        QCOMPARE(fakes().sounds.beeps, 2); // one before each question
    }

    // The chosen top/mine is exchanged with work/theirs, outside, while a dialog is up (the question, or
    // the destination chooser): the operation acts on neither and fails.
    void anItemSwappedWhileADialogIsUpIsLeft_data()
    {
        // Delete is the only row on folders; copy and attachments use plain files.
        QTest::addColumn<QByteArray>("operation");
        QTest::newRow("deletion of a folder") << QByteArray("delete");
        QTest::newRow("copy of a file") << QByteArray("copy");
        QTest::newRow("attachment links of a file") << QByteArray("attachments");
    }
    void anItemSwappedWhileADialogIsUpIsLeft()
    {
        QFETCH(QByteArray, operation);
        TempTree t;
        // Folder rows give mine and theirs a file inside, so the check reads that file's content
        // rather than the item's.
        const bool folder = operation == "delete";
        if (folder) {
            t.file("top/mine/m.txt", "mine");
            t.file("work/theirs/t.txt", "theirs");
        } else {
            t.file("top/mine", "mine");
            t.file("work/theirs", "theirs");
        }
        if (operation == "attachments") {
            if (!t.supportsUserXattr())
                QSKIP("no user extended attributes here");
            setXattr(t.path("top/mine"), kLabel + "x", "v");
            setXattr(t.path("work/theirs"), kLabel + "x", "v");
        }
        t.folder("dest");
        // Runs while a dialog is shown. The exchange swaps the two names in one step, so top/mine
        // now names the other item. It captures t by reference, which lives for the whole test.
        fakes().dialogs.whileUp = [&t] {
            ::renameat2(AT_FDCWD, t.path("top/mine").constData(), AT_FDCWD, t.path("work/theirs").constData(),
                        RENAME_EXCHANGE);
        };
        const FileItem item(t.path("top/mine"));
        FileItem last;
        // After the swap, nothing of theirs may be deleted, copied or stripped of its attribute,
        // and mine's content must end under work/theirs, untouched.
        if (operation == "delete") {
            answer({DiagAction});
            ItemOps::SuppElt(item, last);
            QCOMPARE(t.read("top/mine/t.txt"), QByteArray("theirs"));
        } else if (operation == "copy") {
            choose({t.path("dest")});
            ItemOps::CopyFichDoss(item, last);
            QVERIFY(t.list("dest").isEmpty());
        } else {
            answer({DiagAction});
            ItemOps::ActSuppLienPj({item}, true, false, FileItem(), nullptr);
            QCOMPARE(userXattrs(t.path("top/mine")), QList<QByteArray>{kLabel + "x"});
        }
        QCOMPARE(t.read(folder ? "work/theirs/m.txt" : "work/theirs"), QByteArray("mine"));
        // Delete beeps twice and copy once, and neither plays a success sound. Sounds are not
        // checked for the attachments row.
        if (operation != "attachments") {
            QVERIFY(fakes().sounds.played.isEmpty());
            QCOMPARE(fakes().sounds.beeps, operation == "delete" ? 2 : 1);
        }
    }

    // Rows cover a dot inside a folder name, a dot-name, a package folder, and bytes that are not
    // UTF-8, so the link name must equal the item's raw name bytes.
    void linksBearTheItemsWholeName_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("asAlias");
        QTest::newRow("file, link") << QByteArray("src/a.txt") << false;
        QTest::newRow("file, alias") << QByteArray("src/a.txt") << true;
        QTest::newRow("folder with a dot") << QByteArray("src/dir.v2") << false;
        QTest::newRow("package") << QByteArray("src/Tool.app") << true;
        QTest::newRow("dot-name") << QByteArray("src/.profile") << false;
        QTest::newRow("not UTF-8, link") << QByteArray("src/bad\xff.txt") << false;
        QTest::newRow("not UTF-8, alias") << QByteArray("src/bad\xff.txt") << true;
    }
    void linksBearTheItemsWholeName()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, asAlias);
        TempTree t;
        t.file("src/a.txt");
        t.file("src/.profile");
        t.folder("src/dir.v2");
        t.folder("src/Tool.app");
        t.file("src/bad\xff.txt");
        t.folder("dest");
        FileItem last;
        choose({t.path("dest")});
        ItemOps::CreerAlias(FileItem(t.path(item)), asAlias, last);
        const QByteArray name = FileItem(t.path(item)).nameBytes();
        // Exactly one new entry is made, a symbolic link named like the item and pointing to the
        // item's absolute path, whether an alias or a link was asked for.
        QCOMPARE(t.list("dest"), QList<QByteArray>{name});
        QVERIFY(t.isSymlink("dest/" + name));
        QCOMPARE(FileItem(t.path("dest/" + name)).linkTarget(), t.path(item));
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Bop});
    }

    // Three picks: the item's own folder, where its own name is taken; dest, which holds a.txt;
    // and dest again, where b.txt is a dangling link, which still counts as taken. Each attempt is
    // refused with a beep and nothing is made or replaced. Last ends at the final item, b.txt.
    void aTakenNameMakesNothing()
    {
        TempTree t;
        t.file("a.txt", "source");
        t.file("dest/a.txt", "kept");
        t.symlink("dest/b.txt", "nowhere");
        t.file("b.txt");
        FileItem last;
        // The item's own folder, and a name held by a dangling link.
        choose({t.root(), t.path("dest"), t.path("dest")});
        ItemOps::CreerAlias(FileItem(t.path("a.txt")), false, last);
        ItemOps::CreerAlias(FileItem(t.path("a.txt")), true, last);
        ItemOps::CreerAlias(FileItem(t.path("b.txt")), false, last);
        QCOMPARE(fakes().sounds.beeps, 3);
        QVERIFY(fakes().sounds.played.isEmpty());
        QVERIFY(!t.isSymlink("a.txt"));
        QCOMPARE(t.read("dest/a.txt"), QByteArray("kept"));
        QCOMPARE(FileItem(t.path("dest/b.txt")).linkTarget(), QByteArray("nowhere"));
        QCOMPARE(last, FileItem(t.path("b.txt")));
    }

    // Hiding a.txt (false) asks nothing and appends its name as a new line to .hidden. Showing
    // b.txt (true) asks first, then removes only its line and keeps the others in order. Both
    // calls return false, and one Bop sounds across the two.
    void visibilityThroughTheHiddenFile()
    {
        TempTree t;
        t.file("a.txt");
        t.file("b.txt");
        t.file(".hidden", "other\nb.txt\n");
        QVERIFY(!ItemOps::SwitchVisible(FileItem(t.path("a.txt")), false));
        QCOMPARE(t.read(".hidden"), QByteArray("other\nb.txt\na.txt\n"));
        answer({DiagAction});
        QVERIFY(!ItemOps::SwitchVisible(FileItem(t.path("b.txt")), true));
        QCOMPARE(t.read(".hidden"), QByteArray("other\na.txt\n"));
        QCOMPARE(fakes().dialogs.messages.first().message,
                 QStringLiteral("Êtes-vous sûr de vouloir rendre visible cet élément ?"));
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Bop});
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // For a name starting with a dot, SwitchVisible returns true. Hiding asks nothing, while
    // showing gives one notice with a single action button and no cancel. No .hidden file is made
    // either way, and nothing beeps.
    void aDotNameCannotBeShown()
    {
        TempTree t;
        const FileItem dot(t.file(".secret"));
        QVERIFY(ItemOps::SwitchVisible(dot, false));
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(ItemOps::SwitchVisible(dot, true));
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message, QStringLiteral("Il est impossible de changer l'état visible de cet élément."));
        QCOMPARE(m.actionCaption, QStringLiteral("Ok"));
        QVERIFY(m.cancelCaption.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(!t.exists(".hidden"));
    }

    void chooserStartFolder_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QByteArray>("expected");
        // RetDefDoss(item, last): with neither given, the result is null. A last file d/f gives d.
        // A folder item d gives itself, ahead of last. A missing item d/gone gives its folder d.
        QTest::newRow("nothing at all") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("last chosen file gives its folder")
            << QByteArray() << QByteArray("d/f") << QByteArray("d");
        QTest::newRow("a folder gives itself") << QByteArray("d") << QByteArray("d/f") << QByteArray("d");
        QTest::newRow("a missing item gives its folder")
            << QByteArray("d/gone") << QByteArray() << QByteArray("d");
    }
    void chooserStartFolder()
    {
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, last);
        QFETCH(QByteArray, expected);
        TempTree t;
        t.file("d/f");
        // Maps an empty relative path to a null FileItem, so rows can say "none".
        const auto at = [&t](const QByteArray& rel) {
            return rel.isEmpty() ? FileItem() : FileItem(t.path(rel));
        };
        QCOMPARE(ItemOps::RetDefDoss(at(item), at(last)), at(expected));
    }

    void invisibleItemsChooser()
    {
        TempTree t;
        t.folder("d");
        // Three results in order: ":", then an empty pick, then the hidden item d/.x.
        choose({":", "", t.path("d/.x")});
        // A missing item opens the chooser in its folder d, with hidden items shown. The ":"
        // result gives null and one beep.
        QVERIFY(ItemOps::ScptDiagEltInvis(FileItem(t.path("d/gone")), "p", "True").isNull());
        QCOMPARE(fakes().sounds.beeps, 1);
        // The empty pick also gives null, but without a further beep. This request, made with
        // "False", is a folder chooser.
        QVERIFY(ItemOps::ScptDiagEltInvis(FileItem(), "p", "False").isNull());
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(ItemOps::ScptDiagEltInvis(FileItem(), "p", "True"), FileItem(t.path("d/.x")));
        const auto& asked = fakes().dialogs.choosers;
        QCOMPARE(asked.first().initialFolder, QString::fromUtf8(t.path("d")));
        QVERIFY(asked.first().showHidden);
        QCOMPARE(asked.at(1).kind, Platform::ChooserRequest::OpenFolder);
    }

    void singleItemCommandsPickThenHandOver_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("control");
        QTest::newRow("no key") << false << false;
        QTest::newRow("option") << true << false;
        QTest::newRow("control") << false << true;
        QTest::newRow("both") << true << true;
    }
    // Holding option, control or both makes the pick chooser show hidden items.
    void singleItemCommandsPickThenHandOver()
    {
        QFETCH(bool, option);
        QFETCH(bool, control);
        TempTree t;
        t.file("a.txt");
        fakes().modifiers.held.option = option;
        fakes().modifiers.held.control = control;
        FileItem last;
        // Cancelled pick: the visibility is not even asked.
        ItemOps::runSingleItemCommand(ItemOps::Pick::File, ItemOps::Operation::Visibility, last);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        choose({t.path("a.txt")});
        answer({DiagAction});
        // The second chooser, at index 1, picks a.txt. Its deletion is confirmed, and last becomes
        // that file.
        ItemOps::runSingleItemCommand(ItemOps::Pick::File, ItemOps::Operation::Delete, last);
        QVERIFY(!t.exists("a.txt"));
        QCOMPARE(fakes().dialogs.choosers.at(1).showHidden, option || control);
        QCOMPARE(fakes().dialogs.choosers.at(1).kind, Platform::ChooserRequest::OpenFile);
        QCOMPARE(last, FileItem(t.path("a.txt")));
    }

    // ---- Attachment links

    void removesExactlyTheMatchingNames_data()
    {
        // Rows check that matching ignores letter case and must start right after "user.". A bare
        // prefix with no suffix also matches. Names and values holding shell characters are passed
        // through, and the test then checks that no "pwned" item appears.
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QList<QByteArray>>("kept");
        const QByteArray other = "user.com.apple.quarantine";
        QTest::newRow("one of two") << QList<QByteArray>{other, kLabel + "mail42"}
                                    << QList<QByteArray>{other};
        QTest::newRow("letter case ignored")
            << QList<QByteArray>{"user.COM.Apple.METADATA:kmdlabel_x"} << QList<QByteArray>();
        // mid(5) drops the five characters of "user.", so the name becomes "user.x" followed by
        // the rest of the prefix. It does not start with the prefix, so it is kept.
        QTest::newRow("prefix later in the name")
            << QList<QByteArray>{"user.x" + kLabel.mid(5)} << QList<QByteArray>{"user.x" + kLabel.mid(5)};
        QTest::newRow("several") << QList<QByteArray>{kLabel + "a", kLabel + "b", kLabel}
                                 << QList<QByteArray>();
        QTest::newRow("shell characters in the name")
            << QList<QByteArray>{kLabel + "x; touch pwned; echo $(id) `id` 'q\"", other}
            << QList<QByteArray>{other};
    }
    void removesExactlyTheMatchingNames()
    {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<QByteArray>, kept);
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray file = t.file("mail.pdf");
        for (const QByteArray& n : names)
            setXattr(file, n, "$(touch pwned); rm -rf ~ `reboot`");
        // Without asking, the item is cleaned silently and returned as the last item handled.
        QCOMPARE(ItemOps::ActSuppLienPj({FileItem(file)}, false, false, FileItem(), nullptr), FileItem(file));
        QCOMPARE(userXattrs(file), kept);
        QVERIFY(!t.exists("pwned"));
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }

    // Only the listed items lose the attribute. The folder's content keeps it, and for a link the
    // link itself is cleaned, so its target keeps its attribute.
    void onlyTheItemItselfIsCleaned()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = t.folder("folder");
        const QByteArray inside = t.file("folder/inside.txt");
        const QByteArray target = t.file("target.txt");
        const QByteArray alias = t.symlink("alias", target);
        for (const QByteArray& p : {folder, inside, target})
            setXattr(p, kLabel + "x", "v");
        ItemOps::ActSuppLienPj({FileItem(folder), FileItem(alias)}, false, false, FileItem(), nullptr);
        QVERIFY(userXattrs(folder).isEmpty());
        QCOMPARE(userXattrs(inside).size(), 1);
        // The alias is the item: its target keeps its attribute.
        QCOMPARE(userXattrs(target).size(), 1);
    }

    void questionsPerItem()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        QList<FileItem> items;
        for (const char* n : {"1", "2", "3", "4"}) {
            items.append(FileItem(t.file(n)));
            setXattr(items.last().path(), kLabel + "x", "v");
        }
        // The list becomes 1, missing, null, 2, 3, 4.
        items.insert(1, FileItem(t.path("missing")));
        items.insert(2, FileItem());
        // Cancel keeps 1's attribute and Action cleans 2. Alternate on 3 stops there, keeping 3
        // and 4, and 3 is returned as the last item. The missing and null entries get no question,
        // so there are three questions, each after a beep.
        answer({DiagCancel, DiagAction, DiagAlternate});
        const FileItem last = ItemOps::ActSuppLienPj(items, true, true, FileItem(), nullptr);
        QCOMPARE(last, FileItem(t.path("3")));
        QCOMPARE(userXattrs(t.path("1")).size(), 1);
        QVERIFY(userXattrs(t.path("2")).isEmpty());
        QCOMPARE(userXattrs(t.path("3")).size(), 1);
        QCOMPARE(userXattrs(t.path("4")).size(), 1);
        // Missing and null entries are passed over silently.
        QCOMPARE(fakes().dialogs.messages.size(), 3);
        QCOMPARE(fakes().sounds.beeps, 3);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.alternateCaption, QStringLiteral("Arrêter"));
        QCOMPARE(m.explanation, Fncts::AbsPath_f(FileItem(t.path("1")), true));
    }

    // With an empty list and the third argument false, nothing is asked and null comes back. With
    // it true, a chooser opens in the given file's folder: an empty pick gives null, and picking
    // the file cleans it and returns it.
    void anEmptyListAsksForAFileOnlyFromTheWindow()
    {
        TempTree t;
        const FileItem file(t.file("f"));
        QVERIFY(ItemOps::ActSuppLienPj({}, false, false, FileItem(), nullptr).isNull());
        QVERIFY(fakes().dialogs.choosers.isEmpty());
        QVERIFY(ItemOps::ActSuppLienPj({}, false, true, file, nullptr).isNull());
        choose({file.path()});
        QCOMPARE(ItemOps::ActSuppLienPj({}, false, true, file, nullptr), file);
        QCOMPARE(fakes().dialogs.choosers.size(), 2);
        QCOMPARE(fakes().dialogs.choosers.first().initialFolder, QString::fromUtf8(t.root()));
    }
};

VORTHANEL_TEST_MAIN(TestItemOps)
#include "tst_itemops.moc"
