#include "app/modelfolderpicker.h"

#include "app/modelfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeView>

namespace zerv {

ModelFolderPicker::ModelFolderPicker(QWidget *parent)
    : QWidget(parent)
{
    m_dirs = new QFileSystemModel(this);
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirs->setRootPath(QDir::rootPath());

    m_dirTarget = new QTreeView(this);
    m_dirTarget->setObjectName("dirTarget");
    m_dirTarget->setModel(m_dirs);
    for (int column = 1; column < m_dirs->columnCount(); ++column)
        m_dirTarget->hideColumn(column);
    m_dirTarget->header()->hide();
    m_dirTarget->setMinimumWidth(220);

    m_fileTarget = new QListWidget(this);
    m_fileTarget->setObjectName("fileTarget");
    m_fileTarget->setMinimumWidth(180);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dirTarget, 3);
    layout->addWidget(m_fileTarget, 2);

    connect(m_dirTarget->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { folderPicked(current); });
    connect(m_fileTarget, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit fileClicked(item->text()); });
    // The tree reads its folders as they are needed: once those above the chosen one are read, it
    // can be shown.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        const QString above = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        if (!m_folder.isEmpty() && (m_folder == path || m_folder.startsWith(above)))
            revealFolder();
    });
}

void ModelFolderPicker::revealFolder()
{
    const QModelIndex index = m_dirs->index(m_folder);
    if (!index.isValid())
        return;
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        m_dirTarget->expand(above);
    if (m_dirTarget->currentIndex() != index) {
        QSignalBlocker block(m_dirTarget->selectionModel());
        m_dirTarget->setCurrentIndex(index);
    }
    m_dirTarget->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void ModelFolderPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    revealFolder();
}

bool ModelFolderPicker::setFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    revealFolder();
    refresh();
    emit folderChanged(m_folder);
    return true;
}

void ModelFolderPicker::refresh()
{
    m_fileTarget->clear();
    m_fileTarget->addItems(ModelFiles::modelFiles(m_folder));
}

void ModelFolderPicker::folderPicked(const QModelIndex &index)
{
    if (index.isValid())
        setFolder(m_dirs->filePath(index));
}

} // namespace zerv
