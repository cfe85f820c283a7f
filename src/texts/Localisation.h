#pragma once
// Every visible text of the program, one function per name: the French text is built in, other languages
// come from Qt's translation tables (context "Localisation", source text = the name). Composing texts from
// several names and values is ComposedTexts.h's business; where a text lands in a widget is the caller's.

#include <QString>

#include <span>

namespace Localisation {

// Translation context of every name; a table translates a name, never a French text.
inline constexpr char kContext[] = "Localisation";

struct Entry
{
    const char* name;
    const char8_t* french;
    QString (*accessor)();
};

// All named texts with their French defaults, in a fixed order.
std::span<const Entry> entries();

// The text of a name in the current language, or its French default; empty for a name that does not exist.
QString text(const char* name);

// A built-in French text as this desktop shows it: the keys by the names a PC keyboard prints (Command
// Ctrl, Option Alt, Control Super, Shift Maj; signs side by side as one chord, "Super+Alt") and the file
// manager where the text says the Finder shows an item. The wording is otherwise kept; a translation names
// the keys and the programs as its own language does.
QString forThisDesktop(const QString& text);

// "&" stays "&" in buttons, check boxes, group boxes and menus, where Qt would read it as a mnemonic.
QString literalForWidget(const QString& text);

// A CR inside a message is a line break; Qt's labels draw a lone CR as a blank, so dialogs turn CR and
// CR LF into LF before showing a text.
QString lineBreaksForDisplay(const QString& text);

// Button captions
QString Btn_AffDsFind();
QString Btn_Annuler();
QString Btn_Arreter();
QString Btn_ChoisirDoss();
QString Btn_ChoisirFich();
QString Btn_Cont();
QString Btn_CreerAlias();
QString Btn_DejDon();
QString Btn_Edit();
QString Btn_FaireDon();
QString Btn_FAQ();
QString Btn_Fermer();
QString Btn_Historic();
QString Btn_LireAbout();
QString Btn_NePasCrAlias();
QString Btn_NePasSupp();
QString Btn_Nettoyer();
QString Btn_Ok();
QString Btn_PasUGrwx();
QString Btn_PressPap();
QString Btn_Quit();
QString Btn_Refresh();
QString Btn_ReglDef();
QString Btn_Reset0();
QString Btn_Reset1();
QString Btn_Reset2();
QString Btn_ResetList();
QString Btn_SiteWeb();
QString Btn_Suiv();
QString Btn_Supp();
QString Btn_Traiter();
QString Btn_WinAl();
QString Btn_WinBm();
QString Btn_WinCl();
QString Btn_WinFncts();
QString Btn_WinIc();

// Help tags (tooltips)
QString Btn_AddDoss_HT();
QString Btn_AddFich_HT();
QString Btn_AffListExt_HT();
QString Btn_DefTab_HT();
QString Btn_Del_HT();
QString Btn_DelList_HT();
QString Btn_Hash_HT();
QString Btn_Info_HT();
QString Btn_OkWinExt_HT();
QString Btn_PopMenuHash_HT();
QString Btn_PressPapList_HT();
QString Btn_ReordNoList_HT();
QString Btn_ResetReg_HT();
QString ButtCalend_HT();
QString ChBox_PressPapBtmod_HT();
QString ChBoxCasseSbl_HT();
QString ChBoxFermCalClic_HT();
QString ChBoxHighCpu_HT();
QString ChBoxListInvis_HT();
QString ChBoxUseSudo_HT();
QString GrBoxDoss_HT();
QString GrBoxElt_HT();
QString StCarFindRepl_HT();
QString TxtFieldAjPSfix_HT();
QString TxtFieldMtPSfix_HT();
QString UpDownArr_HT();

// Label texts
QString StText_CryptHash();
QString StText_VolSfx();
QString StTextCaractWeb();
QString StTextCarFind();
QString StTextCarRepl();
QString StTextFontListBox();
QString StTextGroup();
QString StTextNivSsDoss();
QString StTextPar();
QString StTextRafraichFinder();
QString StTextSec();
QString StTextTous();
QString StTextUser();
QString StTxt_NettFichs();

// List headings (TAB-separated), pop-up rows (CR-separated) and the preferences title
QString ListBoxExtTitre();
QString ListBoxFichTitre();
QString ListeMois();
QString PopMenuRang();
QString WinPref_Title();

// Messages, prompts and words put into composed texts
QString Txt_AideNonDispo();
QString Txt_AlertAliasVide();
QString Txt_AlertFichEnDouble();
QString Txt_AltAffCible();
QString Txt_ApplicVaQuitter();
QString Txt_AucuneOpEffect();
QString Txt_CertainsDropPasTraites();
QString Txt_CertainsEltSelPb();
QString Txt_CertainsFichAliasVide();
QString Txt_CertainsFichEnDouble();
QString Txt_CertainsFichPasTraites();
QString Txt_ChkHashCopPressPap();
QString Txt_ChkHashCoresPas();
QString Txt_ChkHashCorresp();
QString Txt_ChkHashPasPressPap();
QString Txt_ChkHashQueFich();
QString Txt_ChoisirDossDest();
QString Txt_CombiExisteDeja();
QString Txt_CombiPasConf();
QString Txt_ImpoChgtVisible();
QString Txt_Jours();
QString Txt_LireCeci();
QString Txt_Process_annule();
QString Txt_ProgNeRepondPas();
QString Txt_ResetListExt();
QString Txt_SansCible();
QString Txt_SelectDossier();
QString Txt_SelectFichier();
QString Txt_SurEffElt();
QString Txt_SurEffEltsSel();
QString Txt_SurEffLienPj();
QString Txt_SurRendreInvisible();
QString Txt_SurRendreVisible();
QString Txt_TerminRapp();
QString Txt_TipsErrChqElt();
QString Txt_Tous();
QString Txt_TraitEnCours();
QString Txt_Ver_a_jour();
QString Txt_Ver_MaJ_impo();
QString Txt_Ver_Nouv();

// Messages of the tool windows, the date picker and the preferences
QString Txt_AlertTraitBtmod();
QString Txt_AlertXattrs();
QString Txt_Attente();
QString Txt_AucunDossSelect();
QString Txt_AucunEltSelect();
QString Txt_ChoisirDate();
QString Txt_DropQueDoss();
QString Txt_DropQueFichDoss();
QString Txt_FenetresNonMaj();
QString Txt_InfoSpecHash();
QString Txt_ModeNonGarde();
QString Txt_ModifSpecHash();
QString Txt_PasSuppNoms();
QString Txt_PbAlias();
QString Txt_PbBtmod();
QString Txt_PbFindReplWeb();
QString Txt_PbNettoyage();
QString Txt_PbSauvFich();
QString Txt_ProgIntrouvable();
QString Txt_Rempl_Imposs();
QString Txt_RienAenreg();
QString Txt_SelectDossSauv();
QString Txt_SelectQueDoss();
QString Txt_SurCreAlias();
QString Txt_VoirFaq();

// Information sheet labels
QString InfoF_Alias();
QString InfoF_Creat();
QString InfoF_DateCreat();
QString InfoF_DateModif();
QString InfoF_Dossier();
QString InfoF_Fichier();
QString InfoF_Invisible();
QString InfoF_Kind();
QString InfoF_Nom();
QString InfoF_Package();
QString InfoF_Permissions();
QString InfoF_Taille();
QString InfoF_Type();
QString InfoF_Verrouil();

// About window texts
QString Infos_StTextCopRight();
QString Infos_StTextVersion();
QString Infos_Text_Don();
QString Infos_Texte();

// Menu titles and items
QString Menu_Aide();
QString Menu_AideAide();
QString Menu_AppleApropos();
QString Menu_AppleVMaJ();
QString Menu_Close();
QString Menu_Edit();
QString Menu_EditClear();
QString Menu_EditCopy();
QString Menu_EditCut();
QString Menu_EditPaste();
QString Menu_EditSelectAll();
QString Menu_Fichier();
QString Menu_FichierAddDoss();
QString Menu_FichierAddFich();
QString Menu_FichierAliasDoss();
QString Menu_FichierAliasFich();
QString Menu_FichierAliasSelElts();
QString Menu_FichierCopiDoss();
QString Menu_FichierCopiFich();
QString Menu_FichierCopiSelElts();
QString Menu_FichierEffDoss();
QString Menu_FichierEffFich();
QString Menu_FichierEffSelElts();
QString Menu_FichierInvVisSelElts();
QString Menu_FichierS_LinkDoss();
QString Menu_FichierS_LinkFich();
QString Menu_FichierS_LinkSelElts();
QString Menu_FichierVisiblDoss();
QString Menu_FichierVisiblFich();
QString Menu_Preferences();
QString Menu_Window();
QString Menu_WinTteFenPplan();

// Check box captions
QString ChBoxAliasOrg();
QString ChBoxAutoUpdt();
QString ChBoxCasseSbl();
QString ChBoxConfAlias();
QString ChBoxConfSupp();
QString ChBoxContDoss();
QString ChBoxDeVerr();
QString ChBoxEffACL();
QString ChBoxEffTypeCreat();
QString ChBoxEffXattrs();
QString ChBoxEpureNom();
QString ChBoxFermCalClic();
QString ChBoxHighCpu();
QString ChBoxInclElts();
QString ChBoxListInvis();
QString ChBoxListSsDoss();
QString ChBoxMajIcFinder();
QString ChBoxPrefix();
QString ChBoxRemplTxt();
QString ChBoxSuffix();
QString ChBoxTicIgQDoss();
QString ChBoxUseSudo();
QString ChBoxVrifExtLnk();

// Radio button captions
QString RdButtAfficher();
QString RdButtAjouAuto();
QString RdButtAjouter();
QString RdButtCapitale();
QString RdButtDateHeure();
QString RdButtDeverrouill();
QString RdButtLaisser();
QString RdButtMajuscule();
QString RdButtMasquer();
QString RdButtMemAlias();
QString RdButtMinuscule();
QString RdButtPosTxtB();
QString RdButtPosTxtD();
QString RdButtRestAlias();
QString RdButtSupprimer();
QString RdButtVerrouiller();

// Group box captions
QString GrBoxAffInfoF();
QString GrBoxAlDoss();
QString GrBoxApIcon();
QString GrBoxDirUdavi();
QString GrBoxClDoss();
QString GrBoxDateModif();
QString GrBoxExt();
QString GrBoxNom();
QString GrBoxPosTxt();
QString GrBoxRang();
QString GrBoxSuppLienPj();
QString GrBoxTaillicon();
QString GrBoxTaillTxt();
QString GrBoxVerrouill();
QString GrBoxWinTB();

} // namespace Localisation
