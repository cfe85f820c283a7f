#pragma once
// The file list as one object for the main window: the rows and elements, the selection, the intake and
// the list commands, all over one host. The view (ListBoxFich) shows the model and this selection; the
// window's buttons, menus and timers call in here.

#include "FileListHost.h"
#include "FileListModel.h"
#include "IntakeController.h"
#include "ListCommands.h"

#include <QItemSelectionModel>
#include <QObject>

namespace FileList {

class FileListController final : public QObject
{
    Q_OBJECT
public:
    explicit FileListController(FileListHost& host, QObject* parent = nullptr);

    FileListModel& model() { return model_; }
    QItemSelectionModel& selection() { return selection_; }
    IntakeController& intake() { return intake_; }
    ListCommands& commands() { return commands_; }
    FileListHost& host() { return host_; }

    // WinMain.ResetListe.
    void ResetListe(bool removeRows);

private:
    FileListHost& host_;
    FileListModel model_;
    QItemSelectionModel selection_;
    IntakeController intake_;
    ListCommands commands_;
};

} // namespace FileList
