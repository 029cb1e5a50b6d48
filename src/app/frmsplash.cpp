#include "app/frmsplash.h"

#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/sessiondetail.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zerv {

namespace {

QPixmap splashPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(255, 255, 192));
    fill.setColorAt(1, QColor(214, 196, 120));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(60, 50, 20));
    QFont title = p.font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(picture.rect().adjusted(0, 0, 0, -size.height() / 4), Qt::AlignCenter, "Travonel");
    QFont small = p.font();
    small.setPointSize(9);
    small.setBold(false);
    p.setFont(small);
    p.drawText(picture.rect().adjusted(12, 0, -12, -12), Qt::AlignBottom | Qt::AlignLeft,
               "Organisation modelling workbench");
    p.drawText(picture.rect().adjusted(12, 0, -12, -12), Qt::AlignBottom | Qt::AlignRight,
               "Version " + applicationVersionText());
    return picture;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    const QSize size(twipsToPixels(5865), twipsToPixels(3615));
    setFixedSize(size);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    m_picture = new QLabel(frame);
    m_picture->setObjectName("picSplash");
    m_picture->setPixmap(splashPicture(size - QSize(4, 4)));
    inner->addWidget(m_picture);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

frmAbout::frmAbout(const Values &values, QWidget *parent)
    : QDialog(parent)
    , m_values(values)
{
    setObjectName("frmAbout");
    setWindowTitle("About " + values.appTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(this);
    logo->setObjectName("imgLogo");
    const QPixmap picture(values.logoPath);
    if (!picture.isNull())
        logo->setPixmap(picture.scaled(240, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    // Without a logo the label would only leave an empty band.
    logo->setVisible(!picture.isNull());
    layout->addWidget(logo);
    auto *title = new QLabel(values.appTitle, this);
    title->setObjectName("lblTitle");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *version = new QLabel("Version " + values.appVersion, this);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto *path = new QLabel(values.appPath, this);
    path->setObjectName("lblAppPath");
    path->setAlignment(Qt::AlignCenter);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(path);
    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // Above the main window, also while it opens maximised at start-up, and wide enough for its title.
    // A fixed border: the title bar offers close only, and the panel keeps the size of its lines.
    keepAboveMainWindow(this);
    setFixedBorder(this);
    setMinimumWidth(titleBarWidth(this));
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

void frmAbout::centreOnParent()
{
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    // The panel's frame, title bar included, is what stands in the middle: a move places the frame.
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void frmAbout::showEvent(QShowEvent *event)
{
    // As tall as its lines, with no room left below them.
    adjustSize();
    setFixedSize(size());
    centreOnParent();
    QDialog::showEvent(event);
    activateWindow();
}

bool frmAbout::event(QEvent *event)
{
    // A window manager frames the panel only after it was centred by its bare size: the first time
    // the frame is known (by the time the panel is drawn, no later), it is centred with its frame.
    if (!m_framed && isVisible() && frameGeometry() != geometry()) {
        m_framed = true;
        if (!m_movedByUser)
            centreOnParent();
    }
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The main window opens maximised after the panel shows at start-up: the panel follows it to
    // its centre until the user moves the panel.
    if (watched == parentWidget() && !m_movedByUser
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)) {
        centreOnParent();
        if (event->type() == QEvent::Show) {
            raise();
            activateWindow();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (event->spontaneous() && isVisible() && QGuiApplication::mouseButtons() != Qt::NoButton)
        m_movedByUser = true;
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter closes the panel, whichever control has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    accept();
}

QString applicationVersionText()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString("1.0.0") : version;
}

frmAbout::Values aboutValues()
{
    const QString folder = trimSpaces(programFolder());
    frmAbout::Values v;
    v.appKey = "ZERV";
    v.appTitle = "Travonel";
    v.logoPath = trimSpaces(Settings::value("CompanyLogo", "Path", QDir(folder).filePath("scorecard.gif")));
    v.appPath = folder;
    v.appVersion = applicationVersionText();
    return v;
}

frmAbout *ShowSplashScreen(QWidget *parent, bool atStartUp)
{
    try {
        auto *panel = new frmAbout(aboutValues(), parent);
        panel->setModal(false);
        panel->show();
        panel->raise();
        if (atStartUp)
            QTimer::singleShot(5000, panel, &QDialog::accept);
        return panel;
    } catch (...) {
        return nullptr;
    }
}

} // namespace zerv
