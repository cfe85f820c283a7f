#pragma once
// The About window: the application icon, name, version (an Option-click copies the build line), rights
// line, usage notes, the maker's web and mail links, the donation buttons and the toolkit badge. It is
// movable-modal (MovableModalWindow holds the program busy and lets only its own buttons close it: the
// close box, Esc and Ctrl+W are Ok) and is destroyed when it closes. The donation request variant is made by
// whoever shows it, before showing.

#include "MovableModalWindow.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QAbstractButton;

class WinInfos final : public Fncts::MovableModalWindow
{
    Q_OBJECT
public:
    explicit WinInfos(QWidget* parent = nullptr);

    // The About window, modal, without a parent; it is gone once this returns.
    static void showAbout();
    // The same showing the donation request in place of its text.
    static void showDonationRequest();

    // The donation request: the text replaced by the donation title and request, the title emphasised
    // (bold, underlined, 2 points larger), and "J'ai déjà donné !" shown.
    void makeDonationRequest();

    // The window's own way to close.
    void FermeFentr();

    // ---- Controls, in creation order
    QLabel* StaticTextVersion = nullptr;
    QLabel* StTextCopRight = nullptr;
    QTextEdit* TexteInfo = nullptr;
    QPushButton* BoutonOk = nullptr;
    QLabel* StaticTextNomProg = nullptr;
    QLabel* Web2 = nullptr;
    QLabel* Web1 = nullptr;
    QLabel* Email2 = nullptr;
    QLabel* Email1 = nullptr;
    QAbstractButton* BevButtDon = nullptr;
    QAbstractButton* BevButtDejDon = nullptr;
    QWidget* CanvDevLogo = nullptr;
    QWidget* CanvIcon = nullptr;

    // The handlers of a release on the version label, a link label and the badge, at a position in the
    // control's own coordinates.
    void StaticTextVersion_MouseUp(const QPoint& position);
    void Web_MouseUp(QLabel* link, const QPoint& position);
    void Email_MouseUp(QLabel* link, const QPoint& position);
    void CanvDevLogo_MouseUp(const QPoint& position);
    void BevButtDon_Pressed();
    void BevButtDejDon_Pressed();

private:
    void createControls();
};
