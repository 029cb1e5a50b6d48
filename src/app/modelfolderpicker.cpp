#include "app/modelfolderpicker.h"

#include "app/modelfiles.h"
#include "forms/controls.h"
#include "platform/focusframe.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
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
    // By the keys as by the mouse: Return or Space takes the file, and either list shows the focus.
    takeRowsByKeys(m_fileTarget, RowTaking::Click);
    keepFocusFrame(m_dirTarget);
    // The file model reads and sorts folders after it has shown them, so rows move above the chosen
    // folder: until the user moves about the tree, the folder is brought back to its middle; after
    // that, a folder in sight before stays in sight rather than drifting off.
    m_dirTarget->viewport()->installEventFilter(this);
    m_dirTarget->installEventFilter(this);
    m_dirTarget->verticalScrollBar()->installEventFilter(this);
    connect(m_dirs, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        const QRect shown = m_dirTarget->visualRect(m_dirTarget->currentIndex());
        m_keepInSight = shown.isValid() && m_dirTarget->viewport()->rect().intersects(shown);
    });
    connect(m_dirs, &QAbstractItemModel::layoutChanged, this, [this] {
        if (!m_userMoved)
            revealFolder();
        else if (m_keepInSight && m_dirTarget->currentIndex().isValid())
            m_dirTarget->scrollTo(m_dirTarget->currentIndex(), QAbstractItemView::EnsureVisible);
        m_keepInSight = false;
    });
    connect(m_dirs, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_userMoved && !m_revealPending) {
            m_revealPending = true;
            QTimer::singleShot(0, this, [this] {
                m_revealPending = false;
                if (!m_userMoved)
                    revealFolder();
            });
        }
    });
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
    // Opening, the chosen folder stands in the middle of the tree, with its neighbours around it; a
    // folder the user picked stays where it is.
    m_dirTarget->scrollTo(index, m_userMoved ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
}

bool ModelFolderPicker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_userMoved = true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
