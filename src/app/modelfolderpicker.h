#pragma once

#include <QWidget>

class QFileSystemModel;
class QListWidget;
class QTreeView;

namespace zerv {

// The folder tree and the list of the model files ("zerv_*.mdb", letter case ignored) in the
// chosen folder, as the model-file windows show them.
class ModelFolderPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ModelFolderPicker(QWidget *parent = nullptr);

    // Shows that folder; false (and nothing changes) when it is no folder.
    bool setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // Reads the folder's model files again.
    void refresh();

    QTreeView *dirTarget() const { return m_dirTarget; }
    QListWidget *fileTarget() const { return m_fileTarget; }

signals:
    void folderChanged(const QString &folder);
    // A model file was picked in the list.
    void fileClicked(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void folderPicked(const QModelIndex &index);
    // Opens the tree down to the chosen folder, selects it and scrolls it into sight.
    void revealFolder();

    QFileSystemModel *m_dirs = nullptr;
    QTreeView *m_dirTarget = nullptr;
    QListWidget *m_fileTarget = nullptr;
    QString m_folder;
    bool m_keepInSight = false;   // the chosen folder was in sight when the model began to sort
    bool m_userMoved = false;     // the user has clicked, scrolled or typed in the tree
    bool m_revealPending = false; // a reveal waits for the rows being read
};

} // namespace zerv
