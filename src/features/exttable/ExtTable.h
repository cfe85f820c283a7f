#pragma once
// The extension table (extension, file type and creator, index-aligned) and its built-in default rows.
// Checking and matching rows live in ExtTableRules.h; the settings file and the window own storage and
// editing.

#include <QStringList>

// Three index-aligned columns: entry i of each list forms row i. Extensions keep their leading ".",
// codes keep every character (trailing spaces included); "****" as a code is the joker.
struct ExtTable
{
    QStringList TabExt;
    QStringList TabType;
    QStringList TabCreat;

    bool operator==(const ExtTable&) const = default;
};

// The built-in table, a fresh copy on every call.
ExtTable defaultExtTable();

// One column of the built-in table: 0 extensions, 1 types, 2 creators. Any other kind reports a
// self-check message and gives an empty list.
QStringList RetDefTabExt(int kind);
