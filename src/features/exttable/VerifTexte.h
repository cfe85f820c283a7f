#pragma once
// Decides whether a text typed for one of the program's text settings may be used (extension, type or
// creator code, search and replacement texts, prefix and suffix templates). It only answers: putting a
// refused text back or replacing it is the caller's business.

#include <QString>
#include <QStringView>

// Code points of a text (a character outside the Basic Multilingual Plane counts once).
qsizetype characterCount(QStringView text);

// True when text is acceptable for kind: "Ext", "TypeCreat", "RechTxt", "RemplTxt" or "PreSuffix",
// the kind compared without regard to case. Any other kind reports a self-check message and gives false.
bool VerifTexte(const QString& text, const QString& kind);
