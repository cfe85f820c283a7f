/*
 * Keeps the built-in rows of the extension table as one constant array of extension, type and
 * creator texts, and turns them into the three index-aligned lists of an ExtTable on request.
 * defaultExtTable copies the rows in array order, which the top-down lookups depend on.
 * RetDefTabExt builds that same table only to hand back one of its lists.
 */
#include "ExtTable.h"

#include "DevCheck.h"

namespace {

struct DefaultRow
{
    const char* ext;
    const char* type;
    const char* creat;
};

// Row order matters: the lookups scan from the top and break ties by position.
constexpr DefaultRow kDefaultRows[] = {
    {".wp4", ".WP4", "WPC2"},  {".wp5", ".WP5", "WPC2"},   {".wp6", ".WP6", "WPC2"},
    {".psd", "8BPS", "8BIM"},  {".svx", "8SVX", "SCPL"},   {".al", "ALAW", "SCPL"},
    {".app", "APPL", "****"},  {".snd", "BINA", "SCPL"},   {".bmp", "BMPf", "ogle"},
    {".exe", "DEXE", "VtPC"},  {".img", "dimg", "ddsk"},   {".dv", "dvc!", "TVOD"},
    {".fdf", "FDF ", "CARO"},  {".fli", "FLI ", "TVOD"},   {".hcom", "FSSD", "SCPL"},
    {".gif", "GIFf", "****"},  {".img", "hdro", "ddsk"},   {".txt", "Icon", "Mngl"},
    {".jpg", "JPEG", "****"},  {".mov", "MooV", "****"},   {".vob", "MPEG", "TVOD"},
    {".mpg", "MPEG", "****"},  {".okt", "OKTA", "SCPL"},   {".scpt", "osas", "ToyS"},
    {".scpt", "osas", "VIZF"}, {".cpt", "PACT", "CPCT"},   {".cgi", "PDF ", ""},
    {".pdf", "PDF ", "****"},  {".pct", "PICT", "****"},   {".pit", "PIT ", "SITx"},
    {".png", "PNGf", "ogle"},  {".pntg", "PNTG", "ogle"},  {".pot", "PPOT", "PPT3"},
    {".pps", "PPSS", "PPT3"},  {".pwz", "PPWZ", "PPT3"},   {".pxr", "PXR ", "8BIM"},
    {".qif", "qtif", "ogle"},  {".img", "rohd", "ddsk"},   {".rsrc", "rsrc", "RSED"},
    {".rtf", "RTF ", "MSWD"},  {".sd2", "Sd2f", "TVOD"},   {".dot", "sDBN", "MSWD"},
    {".sfil", "sfil", "****"}, {".sit", "SITD", "SITx"},   {".ppt", "SLD3", "PPT3"},
    {".ppt", "SLD8", "PPT3"},  {".xlt", "sLS3", "XCEL"},   {".xlt", "sLS4", "XCEL"},
    {".xlt", "sLS5", "XCEL"},  {".xlt", "sLS8", "XCEL"},   {".nst", "STrk", "SCPL"},
    {".txt", "TEXT", "****"},  {".ascii", "TEXT", "ttxt"}, {".shar", "TEXT", "UnSh"},
    {".htm", "TEXT", "MSIE"},  {".bst", "TEXT", "*TEX"},   {".tiff", "TIFF", "****"},
    {".tga", "TPIC", "ogle"},  {".txt", "ttro", "ttxt"},   {".ul", "ULAW", "TVOD"},
    {".avi", "VfW ", "TVOD"},  {".voc", "VOC ", "SCPL"},   {".doc", "W6BN", "MSWD"},
    {".doc", "W8BN", "MSWD"},  {".dot", "W8TN", "MSWD"},   {".wav", "WAVE", "****"},
    {".doc", "WDBN", "MSWD"},  {".dic", "WDCD", "MSSP"},   {".wiz", "WIZ!", "MSWD"},
    {".wpm", "WPD1", "WPC2"},  {".dot", "WTBN", "MSWD"},   {".xlc", "XLC ", "XCEL"},
    {".xlc", "XLC3", "XCEL"},  {".xlm", "XLM ", "XCEL"},   {".xlm", "XLM3", "XCEL"},
    {".xlm", "XLM4", "XCEL"},  {".xls", "XLS ", "XCEL"},   {".xls", "XLS3", "XCEL"},
    {".xls", "XLS4", "XCEL"},  {".xls", "XLS5", "XCEL"},   {".xls", "XLS8", "XCEL"},
    {".xlw", "XLW ", "XCEL"},  {".zip", "ZIP ", "****"},   {".taz", "ZIVU", "SITx"},
};

} // namespace

// Each array row i becomes entry i of all three lists, converted from UTF-8. The lists are
// reserved to the row count first, so the appends need no regrowth.
ExtTable defaultExtTable()
{
    ExtTable t;
    // The element count of the array, computed at compile time from its byte size.
    constexpr qsizetype n = sizeof(kDefaultRows) / sizeof(kDefaultRows[0]);
    t.TabExt.reserve(n);
    t.TabType.reserve(n);
    t.TabCreat.reserve(n);
    for (const DefaultRow& r : kDefaultRows) {
        t.TabExt.append(QString::fromUtf8(r.ext));
        t.TabType.append(QString::fromUtf8(r.type));
        t.TabCreat.append(QString::fromUtf8(r.creat));
    }
    return t;
}

// Builds the whole default table and keeps one list, so each call costs all three. RetDefTabExt(1)
// gives the types in the same order, index for index, as RetDefTabExt(0) gives the extensions.
QStringList RetDefTabExt(int kind)
{
    switch (kind) {
    case 0:
        return defaultExtTable().TabExt;
    case 1:
        return defaultExtTable().TabType;
    case 2:
        return defaultExtTable().TabCreat;
    default:
        Fncts::DevCheckMessage(QStringLiteral("RetDefTabExt, which Tab: Ext, Type or Creat ?"));
        return {};
    }
}
