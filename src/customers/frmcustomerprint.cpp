#include "customers/frmcustomerprint.h"

#include "customers/customerstore.h"
#include "customers/customertools.h"
#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kArea = QStringLiteral("Customer");
const QString kDetails = QStringLiteral("Customer Details");
const QString kLinks = QStringLiteral("Customer Process Links");

QString shown(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? QStringLiteral("-") : value.toString();
}

// The customers a request covers: every live customer, or the subject alone when the model holds it.
QList<CustomerRecord> customersOf(const CatalogueRequest &request)
{
    QList<CustomerRecord> out;
    const QStringList titles = request.allRecords ? CustomerStore::customerTitles()
                                                  : QStringList{trimSpaces(request.subject)};
    for (const QString &title : titles) {
        if (title.isEmpty())
            continue;
        if (const auto customer = CustomerStore::readCustomer(CustomerStore::findCustomer(title)))
            out.append(*customer);
    }
    return out;
}

QString details(const CustomerRecord &c)
{
    QString out;
    const std::pair<const char *, const char *> fields[] = {
        {"Description", "Description"}, {"Status", "Status"}, {"Contact", "Contact"}, {"address_1", "Address"},
        {"address_2", ""},  {"address_3", ""}, {"address_4", ""}, {"address_5", ""}, {"postcode", "Post Code"},
        {"telno", "Telephone"}, {"fax", "Fax"}, {"email", "E Mail"}, {"URL", "Web Address"}};
    for (const auto &[column, label] : fields)
        out += QStringLiteral("  %1: %2\n").arg(QString::fromLatin1(*label ? label : "        "),
                                                 shown(c.value(QString::fromLatin1(column))));
    return out;
}

QString links(const CustomerRecord &c)
{
    QStringList lines;
    for (const ServingProcess &p : CustomerStore::servingProcesses(c.title()))
        lines << (p.parentProcess.isNull() ? QStringLiteral("?") : p.parentProcess.toString()) + QStringLiteral(", from ")
                     + QLocale().toString(p.startDate, QStringLiteral("d MMMM yyyy"));
    return catalogueList(lines);
}

} // namespace

void RegisterCustomerReportSections()
{
    for (const auto &[title, body] : {std::pair{kDetails, &details}, std::pair{kLinks, &links}}) {
        CatalogueReport::addWriter(kArea, title, [body = body](const CatalogueRequest &request) {
            QString text;
            for (const CustomerRecord &customer : customersOf(request))
                text += customer.title() + QLatin1Char('\n') + body(customer) + QLatin1Char('\n');
            return text;
        });
    }
}

CustomerReportOptions::CustomerReportOptions(const QString &tag, const QString &caption, const QString &heading,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(tag);
    setFormTag(this, tag);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    Label3 = new QLabel(heading);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label3);
    chkHeader = makeCheckBox(QStringLiteral("chkHeader"), QStringLiteral("Customer Details "));
    chkCustomerInterface = makeCheckBox(QStringLiteral("chkCustomerInterface"),
                                        QStringLiteral("Customer Process Contact Points"));
    layout->addWidget(chkHeader);
    layout->addWidget(chkCustomerInterface);
    layout->addStretch(1);
    cmdReset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), this);
    cmdReport = makeButton(QStringLiteral("cmdReport"), QStringLiteral("&Print "), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReset);
    buttons->addStretch(1);
    buttons->addWidget(cmdReport);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons);
    resize(twipsToPixels(5085), twipsToPixels(3990));
    connect(cmdReset, &QAbstractButton::clicked, this, [this] { reset(); });
    connect(cmdReport, &QAbstractButton::clicked, this, [this] { report(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

void CustomerReportOptions::addBelowHeading(QWidget *widget)
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, widget);
}

void CustomerReportOptions::reset()
{
    chkHeader->setChecked(false);
    chkCustomerInterface->setChecked(false);
}

bool CustomerReportOptions::report()
{
    bool printed = false;
    if (CustomerTools::customersHeld()) {
        CatalogueReportJob job(windowTitle());
        const std::pair<QCheckBox *, QString> sections[] = {{chkHeader, kDetails}, {chkCustomerInterface, kLinks}};
        for (const auto &[box, section] : sections) {
            if (!box->isChecked())
                continue;
            // A section that cannot be made is left out; the next one runs.
            try {
                CatalogueReport report;
                report.setModelPath(session().strModelPath);
                report.setSubject(subject());
                report.setReportGroup(kArea);
                report.setSectionTitle(section);
                report.setScope(allCustomers());
                report.run();
            } catch (const std::exception &) {
            }
        }
        try {
            printed = job.finish(this);
        } catch (const std::exception &) {
        }
    }
    setDefaultMousePointer();
    return printed;
}

void CustomerReportOptions::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move((area.width() - width()) / 2, (area.height() - height()) / 2);
        }
        ApplyScreenSettings(this);
        loaded();
    }
    // Another window becoming active closes the options unprinted.
    closeWhenDeactivated(this);
    QWidget::showEvent(event);
}

frmCustomerCatalogue::frmCustomerCatalogue(QWidget *parent)
    : CustomerReportOptions(QStringLiteral("frmCustomerCatalogue"), QStringLiteral("Travonel Customer Catalogue"),
                            QStringLiteral("Customer Catalogue"), parent)
{
}

QString frmCustomerCatalogue::subject() const
{
    return QStringLiteral("No one");
}

frmCustomerPrint::frmCustomerPrint(QWidget *parent)
    : CustomerReportOptions(QStringLiteral("frmCustomerPrint"), QStringLiteral("Travonel Customer Report Utility"),
                            QStringLiteral("Customer Title"), parent)
{
    txtCommitteeTitle = makeLineEdit(QStringLiteral("txtCommitteeTitle"));
    QFont bold = txtCommitteeTitle->font();
    bold.setBold(true);
    txtCommitteeTitle->setFont(bold);
    addBelowHeading(txtCommitteeTitle);
}

void frmCustomerPrint::setRecord(const QString &customer, const QString &)
{
    m_customer = trimSpaces(customer);
}

void frmCustomerPrint::loaded()
{
    txtCommitteeTitle->clear();
    if (CustomerTools::customersHeld() && m_customer != QLatin1String("?"))
        txtCommitteeTitle->setText(m_customer);
}

QString frmCustomerPrint::subject() const
{
    return trimSpaces(txtCommitteeTitle->text());
}

} // namespace zerv
