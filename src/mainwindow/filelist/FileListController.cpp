/*
 * Owns the list's model, selection, intake and commands. Members are built in declaration order,
 * so model_ exists before the others take it.
 */
#include "FileListController.h"

#include "HandOver.h"

namespace FileList {

FileListController::FileListController(FileListHost& host, QObject* parent)
    : QObject(parent), host_(host), selection_(&model_), intake_(model_, host),
      commands_(model_, selection_, host)
{}

void FileListController::ResetListe(bool removeRows)
{
    FileList::ResetListe(model_, host_, removeRows);
}

} // namespace FileList
