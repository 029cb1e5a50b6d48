/*
 * Builds a window of read-only name boxes, one memo and a row of buttons, and fills in the steps
 * of the record view it derives from. Edit and Save clicks go to the base's editView() and
 * saveView(); the overrides here lock the name boxes, write the text and unlock the boxes again.
 * The derived window supplies only readText() and writeText(), and writeView() turns their
 * exceptions into a message and a false result.
 */
#include "forms/onetextwindow.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "platform/dberror.h"
#include "platform/supportline.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

OneTextWindow::OneTextWindow(const QString &tag, const QString &caption, const QList<QPair<QString, QString>> &names,
                             const QString &textName, const QString &textLabel, const QStringList &buttons,
                             QWidget *parent, const QString &quitCaption)
    : RecordView(tag, parent)
    , m_saveFailedText(Support::contactFault())
{
    setFormTag(this, tag);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    for (const auto &[name, label] : names) {
        auto *heading = new QLabel(label);
        layout->addWidget(heading);
        QLineEdit *box = makeLineEdit(name);
        // The names are the keys the window was opened for: shown, never typed over.
        keepReadOnly(box);
        heading->setBuddy(box);
        layout->addWidget(box);
        m_names.append(box);
    }
    if (!textLabel.isEmpty())
        layout->addWidget(new QLabel(textLabel));
    m_text = makeMemo(textName);
    layout->addWidget(m_text, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (const QString &name : buttons) {
        if (name == QLatin1String("cmdEdit")) {
            // Save stands on Edit's place; the button modes show one of them at a time.
            auto *edit = makeButton(name, QStringLiteral("&Edit"), this);
            auto *save = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
            row->addWidget(sharedButtonPlace(edit, save));
            // Both go into the list, so button("cmdSave") finds Save although the caller named
            // only cmdEdit.
            m_buttons << edit << save;
            connect(edit, &QAbstractButton::clicked, this, [this] { editView(); });
            connect(save, &QAbstractButton::clicked, this, [this] { saveView(); });
            continue;
        }
        // Drops the "cmd" prefix for the default caption: "cmdNotes" gives "Notes".
        QString text = name.mid(3);
        if (name == QLatin1String("cmdQuit"))
            text = quitCaption;
        else if (name == QLatin1String("cmdPrint"))
            text = QStringLiteral("&Print");
        else if (name == QLatin1String("cmdDocument"))
            text = QStringLiteral("&Documents");
        auto *b = makeButton(name, text, this);
        row->addWidget(b);
        m_buttons << b;
        // Only Quit is connected in this branch; the window's other buttons can be reached through
        // button() to connect them.
        if (name == QLatin1String("cmdQuit"))
            connect(b, &QAbstractButton::clicked, this, [this] { quit(); });
    }
    layout->addLayout(row);
    // Never shown by this class; its click closes the window directly, without going through
    // quit().
    auto *escape = new CommandButton3D(QString(), this);
    escape->setObjectName(QStringLiteral("cmdEscape"));
    escape->hide();
    connect(escape, &QAbstractButton::clicked, this, [this] { closeWindow(); });
}

// Null when the window was built without that button, so the result needs a check before use.
EnhancedButton *OneTextWindow::button(const QString &name) const
{
    for (EnhancedButton *b : m_buttons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

void OneTextWindow::quit()
{
    // The words stay null until setTableWords() is called, so a window that names no table leaves
    // the panel alone.
    if (!m_tableWords.isNull())
        SetTableStatus(QStringLiteral("Current Table: "));
    closeWindow();
}

void OneTextWindow::loadView()
{
    ApplyScreenSettings(this);
    showBrowseButtons();
    if (!m_tableWords.isNull())
        SetTableStatus(QStringLiteral("Current Table: ") + m_tableWords);
    // The edit state is passed as a function, so it can be asked for when needed rather than fixed
    // at load. The editor's title and waiting mode are handed over here and must be set before the
    // window loads.
    InstallLongTextBox(
        m_text, [this] { return isEditing(); }, m_editorTitle, m_editorWaits);
    // Called here and not in the constructor, where the derived class's override could not yet be
    // reached.
    readText();
    centreWindow(this);
}

void OneTextWindow::activated()
{
    if (!m_tableWords.isNull())
        SetTableStatus(QStringLiteral("Current Table: ") + m_tableWords);
}

bool OneTextWindow::beginEdit()
{
    for (QLineEdit *box : std::as_const(m_names))
        box->setEnabled(false);
    return true;
}

void OneTextWindow::afterSave()
{
    for (QLineEdit *box : std::as_const(m_names))
        box->setEnabled(true);
}

// writeText() has no result, so it must throw to report a failure; returning normally counts as
// saved.
bool OneTextWindow::writeView()
{
    try {
        writeText();
        return true;
    } catch (const DbError &e) {
        setDefaultMousePointer();
        // Another user's change since the text was shown is named as the record windows name it.
        ShowMessage(kAppKey, kAppTitle, e.kind() == DbError::Conflict ? e.message() : m_saveFailedText, 0, this);
        return false;
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, m_saveFailedText, 0, this);
        return false;
    }
}

} // namespace zerv
