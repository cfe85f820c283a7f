#include "WinMainRename.h"

#include "App.h"
#include "AppNap.h"
#include "BlockUi.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FileListView.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "IntakeRules.h"
#include "Localisation.h"
#include "OptionFields.h"
#include "OptionReset.h"
#include "PassControl.h"
#include "Prefault.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "SegmentedButton.h"
#include "UpDownArrows.h"
#include "WinExt.h"
#include "WinMain.h"
#include "WinMainFileList.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace Rename {

namespace {

QPointer<WinMainRename> theWinMainRename;

FileList::FileListController* listController()
{
    FileList::WinMainFileList* list = FileList::WinMainFileList::instanceIfExists();
    return list ? &list->controller() : nullptr;
}

// Writes a field's text without entering its own handler again.
void rewriteField(QLineEdit* field, const QString& text)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

WinMainRename* WinMainRename::installInto(WinMain* window)
{
    if (!theWinMainRename)
        theWinMainRename = new WinMainRename(window);
    return theWinMainRename;
}

WinMainRename* WinMainRename::instanceIfExists()
{
    return theWinMainRename;
}

WinMainRename::WinMainRename(WinMain* window) : QObject(window), w_(window)
{
    if (FileList::WinMainFileList* list = FileList::WinMainFileList::instanceIfExists())
        list->ChangeReglage = [this] { ChangeReglage(); };
    App::get().ApercuSeul = [] { return theWinMainRename && theWinMainRename->previewOnly(); };
    connectControls();
}

WinMainRename::~WinMainRename() = default;

void WinMainRename::connectControls()
{
    WinMain* const w = w_;
    connect(w->TimerTrait, &QTimer::timeout, this, &WinMainRename::TimerTrait_Action);
    // The button means what it read when it was pressed, whatever the program became before its release.
    connect(w->PushButtTraiter, &QPushButton::pressed, this,
            [this] { pressReadStop_ = w_->TraiterLitArreter(); });
    connect(w->PushButtTraiter, &QPushButton::clicked, this, [this] {
        if (pressReadStop_)
            Arreter();
        else
            Traiter();
    });

    // Options whose change only asks for a new preview; check boxes act on the user's clicks, radio groups
    // on every change (a change made by code is silent while AinitProg is down).
    for (QCheckBox* box : {w->CheckBoxEpureNom, w->CheckBoxPrefix, w->CheckBoxSuffix, w->CheckBoxRemplTxt,
                           w->CheckBoxCasseSbl})
        connect(box, &QCheckBox::clicked, this, &WinMainRename::simpleOption);
    for (RadioGroup* group :
         {w->RadGrpCasseNom, w->RadGrpCasseExt, w->RadGrpMasqueExt, w->RadGrpAjoutExt, w->RadGrpVerrouil})
        connect(group, &RadioGroup::SelectionChanged, this, &WinMainRename::simpleOption);
    connect(w->RadGrpModifDate, &RadioGroup::SelectionChanged, this,
            &WinMainRename::RadGrpModifDate_SelectionChanged);

    // Checked texts: the arrows and the handlers' own write-backs go through setText, so textChanged.
    connect(w->TextFieldRechTxt, &QLineEdit::textChanged, this, [this] {
        textOption(w_->TextFieldRechTxt, w_->MemTextArech, QStringLiteral("RechTxt"),
                   w_->CheckBoxRemplTxt->isChecked());
    });
    connect(w->TextFieldRemplTxt, &QLineEdit::textChanged, this, [this] {
        textOption(w_->TextFieldRemplTxt, w_->MemTextArempl, QStringLiteral("RemplTxt"),
                   w_->CheckBoxRemplTxt->isChecked());
    });
    connect(w->TextFieldAjoutExt, &QLineEdit::textChanged, this, [this] {
        textOption(w_->TextFieldAjoutExt, w_->MemTextAjExt, QStringLiteral("Ext"),
                   w_->RadGrpAjoutExt->SelectedIndex() == int(AjoutExt::Ajouter));
    });
    connect(w->TextFieldPrefix, &QLineEdit::textChanged, this, [this] {
        templateOption(w_->TextFieldPrefix, w_->PrefixTemplate, w_->CheckBoxPrefix->isChecked());
    });
    connect(w->TextFieldSuffix, &QLineEdit::textChanged, this, [this] {
        templateOption(w_->TextFieldSuffix, w_->SuffixTemplate, w_->CheckBoxSuffix->isChecked());
    });
    connect(w->TextFieldAjPSfix, &QLineEdit::textChanged, this,
            [this] { numberOption(w_->TextFieldAjPSfix, false); });
    connect(w->TextFieldMtPSfix, &QLineEdit::textChanged, this,
            [this] { numberOption(w_->TextFieldMtPSfix, true); });
    connect(w->TextFieldSec, &QLineEdit::textChanged, this, &WinMainRename::TextFieldSec_TextChanged);

    const auto arrowPair = [this](UpDownArrows* control, QLineEdit* field, ArrowStep step) {
        connect(control, &UpDownArrows::DownPressed, this,
                [this, field, step] { arrows(field, false, step); });
        connect(control, &UpDownArrows::UpPressed, this, [this, field, step] { arrows(field, true, step); });
    };
    arrowPair(w->UpDwnArrAjPSfix, w->TextFieldAjPSfix, &flecheAjPSfix);
    arrowPair(w->UpDwnArrMtPSfix, w->TextFieldMtPSfix, &flecheMtPSfix);
    arrowPair(w->UpDwnArrSec, w->TextFieldSec, &flecheSec);

    connect(w->SegButtCalend, &SegmentedButton::Pressed, this, &WinMainRename::SegButtCalend_Pressed);
    connect(w->SegButtListExt, &SegmentedButton::Pressed, this, &WinMainRename::SegButtListExt_Pressed);
    connect(w->CheckBoxContDoss, &QCheckBox::clicked, this, &WinMainRename::CheckBoxContDoss_ValueChanged);
    connect(w->TextFieldNivSsDoss, &QLineEdit::textChanged, this,
            &WinMainRename::TextFieldNivSsDoss_TextChanged);

    connect(w->PushButtResetReg, &QPushButton::clicked, this, &WinMainRename::PushButtResetReg_Pressed);
    w->PushButtResetReg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w->PushButtResetReg, &QWidget::customContextMenuRequested, this,
            &WinMainRename::PushButtResetReg_ContextualMenu);
}

// ---- The process command and the option change

bool WinMainRename::jobRunning() const
{
    const App& app = App::get();
    return running_ || app.TraitEnCours ||
           (w_->SegButtWinClDoss->segmentSelected() && app.NettoiEnCours && app.NettoiEnCours()) ||
           (w_->SegButtWinAlDoss->segmentSelected() && app.AliasEnCours && app.AliasEnCours());
}

void WinMainRename::ActButtTraiter()
{
    if (w_->TraiterLitArreter())
        Arreter();
    else
        Traiter();
}

void WinMainRename::Traiter()
{
    FileList::FileListController* list = listController();
    EtatTraiter e;
    e.apercuSeul = previewOnly();
    e.autreTravail = jobRunning();
    e.rowCount = list ? list->model().rows() : 0;
    e.majIcFinder = w_->CheckBoxMajIcFinder->isChecked();
    e.drapTraitFich = w_->DrapTraitFich;
    e.apercuComplet = previewComplete_;
    switch (Rename::Traiter(e)) {
    case Traitement::AppliquerApercu:
        // The preview runs with the options shown; they close now and its rows are applied once it is
        // complete. A preview stopped, or being stopped, runs again over every row.
        applyAfter_ = true;
        takeEndChoices();
        if (Fncts::ArretUrg || (pass_ && pass_->stopped())) {
            Fncts::ArretUrg = false;
            previewAgain_ = false;
            startPass();
        }
        App::get().EnableMenuBoutons();
        break;
    case Traitement::ApercuPuisAppli:
        takeEndChoices();
        applyAfter_ = true;
        L_TimerTrait();
        break;
    case Traitement::Appliquer:
        takeEndChoices();
        w_->DrapTraitFich = true;
        L_TimerTrait();
        break;
    case Traitement::Refuser:
        Fncts::BeepNbT(1);
        break;
    case Traitement::Rien:
        break;
    }
}

void WinMainRename::Arreter()
{
    if (!jobRunning())
        return;
    FileList::FileListController* list = listController();
    const int rows = list ? list->model().rows() : 0;
    if (Rename::ActButtTraiter(true, rows, false) == CommandeTraiter::Arreter)
        Fncts::PlayT(Fncts::Zoum(), true);
}

void WinMainRename::takeEndChoices()
{
    const ChoixFinPasse choix =
        choixFinPasse(Platform::modifiers().current(), w_->MemButDelList, w_->MemButResReg);
    w_->VideListeFin = choix.videListeFin;
    w_->ReInitReg = choix.reInitReg;
}

void WinMainRename::ChangeReglage()
{
    if (previewRunning()) {
        // The preview starts again from the options as they now stand; after a stop asked meanwhile, once
        // that stop has ended.
        if (Fncts::ArretUrg)
            previewAgain_ = true;
        else
            startPass();
        return;
    }
    FileList::FileListController* list = listController();
    const ChangementReglage c = Rename::ChangeReglage(list ? list->model().rows() : 0, w_->DrapTraitFich);
    if (c.poc)
        Fncts::PlayT(Fncts::Poc(), true);
    if (c.lancerApercu)
        L_TimerTrait();
    if (c.reparerRepos) {
        w_->ProgWheelTt->hide();
        App::get().TraitEnCours = false;
        App::get().EnableMenuBoutons();
    }
}

// ---- The pass

void WinMainRename::L_TimerTrait()
{
    kind_ = w_->DrapTraitFich ? PasseTrait::PasseAppli : PasseTrait::PasseApercu;
    // Known as running before the controls are set, so that a preview leaves the options open.
    running_ = true;
    if (Rename::L_TimerTrait(App::get().TraitEnCours)) {
        App::get().EnableMenuBoutons();
        w_->ProgWheelTt->show();
    }
    startPass();
}

void WinMainRename::startPass()
{
    w_->DrapThrAlerte = false;
    w_->ThrPn1 = 0;
    // The rows are read from the first tick on, as the list stands then.
    pass_.reset();
    snapshot_.clear();
    snapshotStale_ = false;
    pending_.clear();
    pendingHead_ = 0;
    engineFinished_ = false;
    rowOfNumber_.clear();
    running_ = true;
    w_->TimerTrait->start(10);
}

void WinMainRename::TimerTrait_Action()
{
    if (!running_)
        return;
    // The date picker or the extension table opened from a preview's option: the preview waits for the
    // window, whose change starts it again, so that it never ends under that window's busy state.
    if (kind_ == PasseTrait::PasseApercu && QApplication::activeModalWidget() && !Fncts::DrapDiagBox) {
        w_->TimerTrait->start(100);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool failedInside = false;
    int delayMs = 10;
    try {
        if (!pass_ && kind_ == PasseTrait::PasseApercu && Fncts::ArretUrg && !Fncts::DrapDiagBox) {
            // Stopped before its rows were read: the preview reached none of them.
            if (FileList::FileListController* list = listController()) {
                FileList::FileListModel& model = list->model();
                model.beginRowUpdates();
                for (int r = 0; r < model.rows(); ++r) {
                    model.setCell(r, FileList::ColEtat, EtatProbleme);
                    model.setCell(r, FileList::ColNomComplet, MarqueNonTraite);
                }
                model.endRowUpdates();
            }
            engineFinished_ = true;
            finPasse(false);
            return;
        }
        if (!pass_ && !takeSnapshot(clock)) {
            w_->TimerTrait->start(delayMs);
            return;
        }
        // Rows the last tick could not write back go first; the pass moves on only once they are shown.
        if (writeBack(clock) && !engineFinished_ && clock.elapsed() < kTickBudgetMs / 2) {
            const bool slice = !Fncts::DrapDiagBox && !Fncts::ArretUrg;
            if (slice && App::get().KeptAppSettings.AppNapHighCpu && !Fncts::IsOrdiModeEco())
                Fncts::AppliHighCpu(true);
            const PasseTrait::Tick tick = pass_->tick(qMax<qint64>(1, kEngineBudgetMs - clock.elapsed()));
            if (slice)
                Fncts::AppliHighCpu(false);
            engineFinished_ = tick.finished;
            if (!tick.finished)
                delayMs = tick.delayMs;
            pending_.append(pass_->takeChangedRows());
            writeBack(clock);
        }
    } catch (...) {
        // Whatever went wrong, the pass ends and reports it; the program never stays busy.
        failedInside = true;
    }
    if (failedInside && pass_) {
        // The list still learns the paths of the rows below a folder renamed on disk.
        try {
            pass_->settlePaths();
            pass_->settleFolders();
            pending_.append(pass_->takeChangedRows());
            for (bool done = false; !done;) {
                QElapsedTimer rest;
                rest.start();
                done = writeBack(rest);
            }
        } catch (...) {
        }
    }
    w_->ThrPn1 = pass_ ? pass_->cursor() : 0;
    w_->DrapThrAlerte = failedInside || (pass_ && pass_->alert());
    if (!failedInside && !(engineFinished_ && pendingHead_ >= pending_.size())) {
        w_->TimerTrait->start(delayMs);
        return;
    }
    finPasse(failedInside);
}

bool WinMainRename::takeSnapshot(const QElapsedTimer& clock)
{
    FileList::FileListController* list = listController();
    if (!snapshotConnected_ && list) {
        // A list that moves while it is being read is read again from its start.
        snapshotConnected_ = true;
        const FileList::FileListModel* model = &list->model();
        const auto stale = [this] { snapshotStale_ = true; };
        connect(model, &QAbstractItemModel::layoutChanged, this, stale);
        connect(model, &QAbstractItemModel::rowsInserted, this, stale);
        connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
        connect(model, &QAbstractItemModel::modelReset, this, stale);
    }
    if (snapshotStale_) {
        snapshot_.clear();
        snapshotStale_ = false;
    }
    if (list) {
        const FileList::FileListModel& model = list->model();
        const int rows = model.rows();
        if (snapshot_.capacity() < rows) {
            snapshot_.reserve(rows);
            // Filled row after row while the view waits: its new pages are made ready aside.
            Platform::prefaultInBackground(snapshot_.constData(), rows * qsizetype(sizeof(PassRow)));
        }
        while (snapshot_.size() < rows) {
            const int r = int(snapshot_.size());
            PassRow& p = snapshot_.emplaceBack();
            p.number = model.rowNumber(r);
            p.path = model.elementOfRow(r).path();
            p.cells = model.rowCells(r);
            p.cheminItalic = model.isItalic(r, FileList::ColChemin);
            if (clock.elapsed() >= kTickBudgetMs && snapshot_.size() < rows)
                return false;
        }
        // Building the pass sizes tables for every row: a tick that has read many leaves it to the next.
        if (clock.elapsed() >= kTickBudgetMs / 2)
            return false;
    }
    pass_ = std::make_unique<PasseTrait>(kind_, std::move(snapshot_), w_->readOptions(), ops_);
    snapshot_.clear();
    if (list)
        pass_->setRecords(list->model().intakeRecords());
    if (sliceClock_)
        pass_->setClock(sliceClock_);
    if (kind_ == PasseTrait::PasseAppli && w_->SegButtWinIcDoss->segmentSelected() && Manage_Fenetr)
        pass_->setFolderSettings(Manage_Fenetr);
    return true;
}

bool WinMainRename::writeBack(const QElapsedTimer& clock)
{
    FileList::FileListController* list = listController();
    if (!list || !pass_) {
        pending_.clear();
        pendingHead_ = 0;
        return true;
    }
    FileList::FileListModel& model = list->model();
    // The rows keep their order during a pass unless the list was re-sorted meanwhile: then a row is found
    // again by its element number.
    bool rebuilt = false;
    const auto rowOf = [this, &model, &rebuilt](int hint, qint64 number) {
        if (hint < model.rows() && model.rowNumber(hint) == number)
            return hint;
        const int row = rowOfNumber_.value(number, -1);
        if (row >= 0 && row < model.rows() && model.rowNumber(row) == number)
            return row;
        if (rebuilt)
            return -1;
        rebuilt = true;
        rowOfNumber_.clear();
        for (int r = 0; r < model.rows(); ++r)
            rowOfNumber_.insert(model.rowNumber(r), r);
        return rowOfNumber_.value(number, -1);
    };
    // One change signal for the rows of this call rather than one per row.
    struct RowUpdates
    {
        FileList::FileListModel& model;
        explicit RowUpdates(FileList::FileListModel& m) : model(m) { model.beginRowUpdates(); }
        ~RowUpdates() { model.endRowUpdates(); }
        RowUpdates(const RowUpdates&) = delete;
        RowUpdates& operator=(const RowUpdates&) = delete;
    } updates(model);
    while (pendingHead_ < pending_.size()) {
        const int r = pending_.at(pendingHead_++);
        const PassRow& row = pass_->rows().at(r);
        const int target = rowOf(r, row.number);
        if (target >= 0)
            model.updateFromPass(target, row, pass_->outcome(r).pathChanged);
        if (clock.elapsed() >= kTickBudgetMs && pendingHead_ < pending_.size())
            return false;
    }
    pending_.clear();
    pendingHead_ = 0;
    return true;
}

void WinMainRename::finPasse(bool failedInside)
{
    // A stop raised while the last slice ran counts as a stop too, so that the request never outlives
    // the pass.
    const bool stopped = (pass_ && pass_->stopped()) || Fncts::ArretUrg;
    const bool applyAfter = std::exchange(applyAfter_, false);
    if (kind_ == PasseTrait::PasseApercu)
        previewComplete_ = !stopped && !failedInside;
    pending_.clear();
    pendingHead_ = 0;
    if (applyAfter && kind_ == PasseTrait::PasseApercu && previewComplete_) {
        // Every row now shows what "Traiter" asked for: the applied pass follows, with the busy state,
        // the wheel and the kept keyboard as they are.
        w_->DrapTraitFich = true;
        kind_ = PasseTrait::PasseAppli;
        startPass();
        return;
    }
    running_ = false;
    // Owed only while a stop was pending, so the end below is the stopped one.
    const bool previewAgain = std::exchange(previewAgain_, false);
    App& app = App::get();
    FileList::FileListController* list = listController();

    if (w_->ProgWheelTt->isHidden())
        Fncts::DevCheckMessage(QStringLiteral(
            "TimerFinProcess, ProgWheel is not visible, then Timer shouldn't have been launched."));
    else
        w_->ProgWheelTt->hide();
    app.TraitEnCours = false;

    const bool alert = failedInside || (pass_ && pass_->alert());
    const bool dropQueued = list && !list->intake().TabEltsDrop().isEmpty();
    // A preview that "Traiter" was waiting for ends as that command would have: stopped, it was cancelled.
    const PasseTrait::Kind endKind = applyAfter && stopped ? PasseTrait::PasseAppli : kind_;
    const FinPasse f = planFinPasse(endKind, stopped, alert, {w_->VideListeFin, w_->ReInitReg},
                                    w_->CheckBoxMajIcFinder->isChecked(), dropQueued);

    bool reset = f.reInitReg;
    try {
        if (f.bip)
            Fncts::BeepNbT(1);
        if (f.bop)
            Fncts::PlayT(Fncts::Bop(), true);
        if (f.message == FinPasse::ProcessAnnule)
            reset = Fncts::MyDialogBox(Localisation::Txt_Process_annule(), {}, Localisation::Btn_Ok(),
                                       Localisation::Btn_ResetReg_HT(), {}, Fncts::IconNote, w_, true) == 2;
        else if (f.message == FinPasse::CertainsFichPasTraites)
            Fncts::MyDialogBox(Localisation::Txt_CertainsFichPasTraites(), {}, Localisation::Btn_Ok(), {}, {},
                               Fncts::IconNote, w_, true);
        if (f.videListe)
            w_->ResetListe(true);
        if (f.rafraichirFenetres && ShowWinRafr)
            ShowWinRafr();
    } catch (...) {
        // The end goes on: the idle state below must be restored.
    }
    if (reset) {
        Fncts::AinitProg = false;
        w_->ResetReglages();
        w_->RedessTxtFdate(w_->RadGrpModifDate->SelectedIndex());
        Fncts::AinitProg = true;
    }
    Fncts::DrapMenu = true;
    if (list)
        list->model().sortBySettings();

    if (f.abandonFileDrop) {
        app.EnableMenuBoutons();
        Fncts::ArretUrg = false;
        if (list)
            list->intake().clearQueue();
        // An option changed after the stop was asked: the list shows its preview, not the stopped one.
        if (previewAgain)
            ChangeReglage();
    } else if (f.lancerDrop && list) {
        // The controls stay closed through the intake, whose end gives the keyboard back.
        Fncts::DrapMenu = false;
        app.TraitEnCours = true;
        w_->ProgWheelTt->show();
        list->intake().L_ThreadDropElts();
    } else {
        app.EnableMenuBoutons();
    }
    Q_EMIT passEnded();
}

// ---- Option handlers

void WinMainRename::simpleOption()
{
    if (Fncts::AinitProg)
        ChangeReglage();
}

void WinMainRename::textOption(QLineEdit* field, QString& kept, const QString& kind, bool repreview)
{
    if (!Fncts::AinitProg)
        return;
    const ChampTexte c = champTexte(field->text(), kind, kept);
    if (c.accepted) {
        kept = c.kept;
        if (repreview)
            ChangeReglage();
        return;
    }
    Fncts::BeepNbT(c.beeps);
    if (c.rewrite)
        rewriteField(field, *c.rewrite);
}

void WinMainRename::templateOption(QLineEdit* field, GabaritNum& store, bool checked)
{
    if (!Fncts::AinitProg)
        return;
    const ChampGabarit g = champGabarit(field->text(), store);
    if (g.stored) {
        if (checked)
            ChangeReglage();
        return;
    }
    Fncts::BeepNbT(g.beeps);
    if (g.rewrite)
        rewriteField(field, *g.rewrite);
}

void WinMainRename::numberOption(QLineEdit* field, bool multiplier)
{
    if (!Fncts::AinitProg)
        return;
    const ChampNombre n =
        multiplier ? champMtPSfix(field->text(), w_->MtPSfix) : champAjPSfix(field->text(), w_->AjPSfix);
    Fncts::BeepNbT(n.beeps);
    if (n.accepted) {
        if (multiplier)
            w_->MtPSfix = qint8(n.kept);
        else
            w_->AjPSfix = n.kept;
        // Only a checked template that shows a number depends on these values.
        Reglages r;
        r.prefixer = w_->CheckBoxPrefix->isChecked();
        r.memPrefix = w_->PrefixTemplate;
        r.suffixer = w_->CheckBoxSuffix->isChecked();
        r.memSuffix = w_->SuffixTemplate;
        if (nombreChangeNoms(r))
            ChangeReglage();
    }
    if (n.rewrite)
        rewriteField(field, *n.rewrite);
}

void WinMainRename::arrows(QLineEdit* field, bool up, ArrowStep step)
{
    if (!Fncts::DrapMenu && !previewRunning())
        return;
    // The field's own handler checks, keeps, previews and writes the canonical text.
    field->setText(step(field->text(), up, Platform::modifiers().current().option));
}

void WinMainRename::TextFieldSec_TextChanged()
{
    if (!Fncts::AinitProg)
        return;
    const ChampNombre n = champSec(w_->TextFieldSec->text(), w_->AjSec);
    Fncts::BeepNbT(n.beeps);
    if (n.accepted) {
        w_->AjSec = n.kept;
        if (w_->RadGrpModifDate->SelectedIndex() == int(ModifDate::Decaler)) {
            w_->RedessTxtFdate(int(ModifDate::Decaler));
            ChangeReglage();
        }
    }
    if (n.rewrite)
        rewriteField(w_->TextFieldSec, *n.rewrite);
}

void WinMainRename::RadGrpModifDate_SelectionChanged(int index)
{
    if (!Fncts::AinitProg)
        return;
    w_->RedessTxtFdate(index);
    ChangeReglage();
}

void WinMainRename::SegButtCalend_Pressed()
{
    SegmentedButton* button = w_->SegButtCalend;
    if (button->segmentSelected()) {
        const QPoint at = button->mapTo(w_->content(), QPoint(0, 0));
        const QRect frame = w_->geometry();
        const int left = qint16(frame.left() + at.x() - 252);
        const int top = qint16(frame.top() + at.y() - 232);
        std::optional<QDateTime> picked;
        if (GetDate)
            picked = GetDate(w_->DateModifFich, App::get().FermCalClic, 0, left, top);
        else
            Fncts::BeepNbT(1);
        if (picked && picked->isValid()) {
            w_->DateModifFich = *picked;
            if (w_->RadGrpModifDate->SelectedIndex() == int(ModifDate::DateHeure)) {
                w_->RedessTxtFdate(int(ModifDate::DateHeure));
                ChangeReglage();
            } else {
                // Its own handler redraws the date text and previews.
                w_->RadGrpModifDate->setSelectedIndex(int(ModifDate::DateHeure));
            }
        }
        button->setSegmentSelected(false);
    } else {
        if (CloseDatePicker)
            CloseDatePicker();
        Platform::devCheck().report(QStringLiteral(
            "Error ! Please contact the author, this button should not allow to close this window !"));
    }
    Fncts::WrkArrSegButBugF(w_);
}

void WinMainRename::showExtTable(WinMain* window)
{
    WinExt* ext = WinExt::get();
    static QPointer<WinExt> followed;
    if (followed != ext) {
        followed = ext;
        SegmentedButton* segment = window->SegButtListExt;
        connect(ext, &WinExt::openChanged, segment,
                [segment](bool open) { segment->setSegmentSelected(open); });
    }
    App& app = App::get();
    ExtWindow::WinExtPrefs prefs = app.winExtPrefs();
    WinExt::showModal(app.TabExtTypeCreat, prefs);
    app.setWinExtPrefs(prefs);
    window->SegButtListExt->setSegmentSelected(false);
}

void WinMainRename::SegButtListExt_Pressed()
{
    if (w_->SegButtListExt->segmentSelected()) {
        showExtTable(w_);
        if (w_->RadGrpAjoutExt->SelectedIndex() == int(AjoutExt::AjoutAuto))
            ChangeReglage();
    } else {
        if (WinExt* ext = WinExt::instanceIfExists())
            ext->close();
        Platform::devCheck().report(QStringLiteral(
            "Error ! Please contact the author, this button should not allow to close this window !"));
    }
    Fncts::WrkArrSegButBugF(w_);
}

void WinMainRename::CheckBoxContDoss_ValueChanged()
{
    if (!Fncts::AinitProg)
        return;
    const bool on = w_->CheckBoxContDoss->isChecked();
    w_->TextFieldNivSsDoss->setEnabled(on);
    w_->CheckBoxListSsDoss->setEnabled(on);
    w_->CheckBoxListInvis->setEnabled(on);
}

void WinMainRename::TextFieldNivSsDoss_TextChanged()
{
    if (!Fncts::AinitProg)
        return;
    QLineEdit* field = w_->TextFieldNivSsDoss;
    if (field->text().isEmpty())
        rewriteField(field, QStringLiteral("9999"));
    if (!FileList::VerifNivSsDoss(field->text())) {
        Fncts::BeepNbT(1);
        rewriteField(field, QStringLiteral("10"));
    }
}

void WinMainRename::PushButtResetReg_Pressed()
{
    Fncts::PlayT(Fncts::Zoum(), false);
    Fncts::AinitProg = false;
    w_->ResetReglages();
    // The date text follows the date option back to "Laisser".
    w_->RedessTxtFdate(w_->RadGrpModifDate->SelectedIndex());
    Fncts::AinitProg = true;
    ChangeReglage();
}

void WinMainRename::PushButtResetReg_ContextualMenu(const QPoint& pos)
{
    QPushButton* button = w_->PushButtResetReg;
    const int marked = marqueMenuReset(w_->MemButResReg);
    const QStringList items{Localisation::Btn_Reset0(), Localisation::Btn_Reset1(),
                            Localisation::Btn_Reset2()};
    QMenu menu(button);
    for (int tag = 0; tag < items.size(); ++tag) {
        QAction* action = menu.addAction(Localisation::literalForWidget(items.at(tag)));
        action->setCheckable(true);
        action->setChecked(tag == marked);
        action->setData(tag);
    }
    if (QAction* chosen = menu.exec(button->mapToGlobal(pos)))
        w_->MemButResReg = qint16(chosen->data().toInt());
}

} // namespace Rename

// ---- WinMain's entry points

void WinMain::ActButtTraiter()
{
    if (Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists())
        rename->ActButtTraiter();
}

void WinMain::Traiter()
{
    if (Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists())
        rename->Traiter();
}

void WinMain::Arreter()
{
    if (Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists())
        rename->Arreter();
}

void WinMain::ChangeReglage()
{
    if (Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists())
        rename->ChangeReglage();
}

bool WinMain::ApercuEnCours() const
{
    const Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists();
    return rename && rename->previewOnly();
}
