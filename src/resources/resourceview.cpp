#include "resources/resourceview.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/supportline.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace zerv {

QString ResourceView::unexpectedError()
{
    return QStringLiteral("There was an unexpected error, please call ") + Support::onPhone();
}

ResourceView::ResourceView(const QString &name, const QString &caption, QSize twips, const QString &quitCaption,
                           const QString &docsTable, QWidget *parent)
    : RecordView(name, parent)
    , m_caption(caption)
    , m_twips(twips)
    , m_docsTable(docsTable)
{
    setWindowTitle(caption);
    txtResTitle = makeLineEdit(QStringLiteral("txtResTitle"));
    QFont font = txtResTitle->font();
    font.setBold(true);
    font.setItalic(true);
    txtResTitle->setFont(font);
    // The key of the window's resource: the save never renames it from here.
    keepReadOnly(txtResTitle);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), quitCaption, this);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdEscape = new CommandButton3D(QStringLiteral("Close"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->hide();
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(cmdEscape, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        try {
            openDetailWindow(QStringLiteral("frmResourcePrint"), {txtResTitle->text()});
        } catch (const std::exception &) {
            showFailure();
        }
        setDefaultMousePointer();
    });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { openDocuments(); });
}

void ResourceView::buildFrame(QWidget *body)
{
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Resource Title"), txtResTitle);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : {static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdDocument),
                       static_cast<QWidget *>(cmdEdit), static_cast<QWidget *>(cmdSave)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

void ResourceView::placeWindow()
{
    setWindowTitle(m_caption);
    resize(twipsToPixels(m_twips.width()), twipsToPixels(m_twips.height()));
    if (!qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
}

void ResourceView::showFailure()
{
    setDefaultMousePointer();
    ShowMessage(kAppKey, kAppTitle, unexpectedError(), StyleInformation, this);
}

void ResourceView::showEditButtons()
{
    cmdEdit->hide();
    SetEditMode(this);
}

void ResourceView::openDocuments()
{
    const QString key = resourceKey();
    if (isEditing() || key.isEmpty() || key == QLatin1String("?") || !session().isOpen())
        return;
    try {
        if (!session().dbModel->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(m_docsTable)).toBool())
            return;
        RecordLinks::openDocuments(key, QStringLiteral("Resource"), unexpectedError(), StyleInformation, this);
    } catch (const std::exception &) {
        showFailure();
    }
}

} // namespace zerv
