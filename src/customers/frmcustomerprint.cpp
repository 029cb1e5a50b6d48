/*
 * Supplies the customer sections of the catalogue reports and the two option windows that offer
 * them. RegisterCustomerReportSections adds one writer for each section; when called, a writer
 * gathers the customers of the request, prepares its data and joins a heading and a body for each
 * customer. The windows share customerSetup, whose boxes name the same area and section titles as
 * the writers, and differ in covering all customers or one title.
 */
#include "customers/frmcustomerprint.h"

#include "customers/customerstore.h"
#include "customers/customertools.h"
#include "forms/catalogreport.h"
#include "model/modelsession.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace zerv {

namespace {

const QString kArea = QStringLiteral("Customer");
const QString kDetails = QStringLiteral("Customer Details");
const QString kLinks = QStringLiteral("Customer Process Links");

// The customers a request covers: every live customer, or the subject alone when the model holds it.
QList<CustomerRecord> customersOf(const CatalogueRequest &request)
{
    QList<CustomerRecord> out;
    // The subject is used only when the request is not for all records. A subject of blanks is
    // trimmed to an empty title and skipped below, which gives an empty list and so an empty text.
    const QStringList titles = request.allRecords ? CustomerStore::customerTitles()
                                                  : QStringList{trimSpaces(request.subject)};
    for (const QString &title : titles) {
        if (title.isEmpty())
            continue;
        // A title that yields no record is passed over without a message, so the report simply
        // lacks it.
        if (const auto customer = CustomerStore::readCustomer(CustomerStore::findCustomer(title)))
            out.append(*customer);
    }
    return out;
}

QString details(const CustomerRecord &c)
{
    QString out;
    // Pairs of column and label, in printing order. An empty label marks a line that continues the
    // one above.
    const std::pair<const char *, const char *> fields[] = {{"Description", "Description"},
                                                            {"Status", "Status"},
                                                            {"Contact", "Contact"},
                                                            {"address_1", "Address"},
                                                            {"address_2", ""},
                                                            {"address_3", ""},
                                                            {"address_4", ""},
                                                            {"address_5", ""},
                                                            {"postcode", "Post Code"},
                                                            {"telno", "Telephone"},
                                                            {"fax", "Fax"},
                                                            {"email", "E Mail"},
                                                            {"URL", "Web Address"}};
    for (const auto &[column, label] : fields) {
        // With address_1 "Mill House", address_2 empty and address_3 "Leeds", the output is the
        // Address line followed by one indented line, "Leeds". A labelled field gets its line even
        // when its value is empty.
        const QString value = reportText(c.value(QString::fromLatin1(column)));
        // The address's further lines stand under its first, and only when they hold something.
        if (!*label) {
            if (!value.isEmpty())
                out += QStringLiteral("           ") + value + QLatin1Char('\n');
            continue;
        }
        out += reportLine(QString::fromLatin1(label), value);
    }
    return out;
}

// Each process serving the customer once, with what the link says it delivers and is worth.
QString links(const QList<ServedProcess> &served)
{
    QStringList lines;
    for (const ServedProcess &p : served) {
        QString line = p.process;
        for (const auto &[label, value] :
             {std::pair{"Service Delivered", p.serviceDelivered}, std::pair{"Value to Organisation", p.costOfLosing}}) {
            // Further lines of a text are indented like its first: "A\nB" under Service Delivered
            // becomes "    Service Delivered: A" and then "    B". An empty text adds no line at
            // all.
            const QString text = reportText(value);
            if (!text.isEmpty())
                line += QStringLiteral("\n    ") + QString::fromLatin1(label) + QStringLiteral(": ")
                        + text.split(QLatin1Char('\n')).join(QStringLiteral("\n    "));
        }
        lines << line;
    }
    return catalogueList(lines);
}

} // namespace

void RegisterCustomerReportSections()
{
    using Body = std::function<QString(const CustomerRecord &)>;
    // Each section reads what it needs for a request once and answers the body of one customer.
    using Prepare = std::function<Body(const CatalogueRequest &)>;
    // The section titles are the constants that customerSetup gives its boxes, so a box and its
    // writer stay matched.
    const std::pair<QString, Prepare> sections[] = {
        {kDetails, [](const CatalogueRequest &) -> Body { return details; }},
        {kLinks,
         [](const CatalogueRequest &request) -> Body {
             // One customer's links are read when the body is made. For all customers the whole
             // map is read once and kept in the body; its keys are trimmed and ignore case, so the
             // title is treated likewise before the lookup, and a customer without links gets an
             // empty list.
             if (!request.allRecords)
                 return [](const CustomerRecord &c) { return links(CustomerStore::servedProcesses(c.title())); };
             // Every customer's links in one read.
             return [all = CustomerStore::servedProcessesByCustomer()](const CustomerRecord &c) {
                 return links(all.value(noCaseKey(trimSpaces(c.title()))));
             };
         }},
    };
    for (const auto &[title, prepare] : sections) {
        // The writer keeps its own copy of prepare, because the sections array is gone once this
        // function returns. Customers and links are read anew at each request, so a later report
        // shows later changes.
        CatalogueReport::addWriter(kArea, title, [prepare = prepare](const CatalogueRequest &request) {
            const QList<CustomerRecord> customers = customersOf(request);
            const Body body = prepare(request);
            QString text;
            for (const CustomerRecord &customer : customers)
                text += reportHeading(customer.title()) + body(customer) + QLatin1Char('\n');
            return text;
        });
    }
}

CustomerReportOptions::CustomerReportOptions(const Setup &setup, QWidget *parent)
    : ReportOptionsWindow(setup, parent)
{
    // The boxes are fetched by the names given in customerSetup; a name changed there has to be
    // changed here too.
    Label3 = titleLabel();
    chkHeader = box(QStringLiteral("chkHeader"));
    chkCustomerInterface = box(QStringLiteral("chkCustomerInterface"));
}

namespace {

ReportOptionsWindow::Setup customerSetup(const QString &tag, const QString &caption, const QString &heading,
                                         const QString &reportTitle)
{
    ReportOptionsWindow::Setup s;
    s.tag = tag;
    s.caption = caption;
    s.reportTitle = reportTitle;
    s.boxes = {{"chkHeader", "Customer Details ", kArea, kDetails},
               {"chkCustomerInterface", "Customer Process Contact Points", kArea, kLinks}};
    s.titleLabel = heading;
    s.titleLabelName = QStringLiteral("Label3");
    // Asked at the time of the call, not when the setup is made. The session is tested first, so
    // the customer table is not touched while no model is open.
    s.hasRows = [] { return session().isOpen() && tableHoldsRows(session().rsCustomer); };
    s.sizeTwips = QSize(5085, 3990);
    return s;
}

} // namespace

// The setup is completed inside a lambda because the base constructor needs it whole, before this
// class's own body runs.
frmCustomerCatalogue::frmCustomerCatalogue(QWidget *parent)
    : CustomerReportOptions(
        [] {
            ReportOptionsWindow::Setup s = customerSetup(QStringLiteral("frmCustomerCatalogue"),
                                                         QStringLiteral("Travonel Customer Catalogue"),
                                                         QStringLiteral("Customer Catalogue"),
                                                         QStringLiteral("Customer Catalogue"));
            s.allRecords = true;
            // Stands where a single title would; customersOf does not read the subject when all
            // records are asked for.
            s.subject = [] { return QStringLiteral("No one"); };
            return s;
        }(),
        parent)
{
}

frmCustomerPrint::frmCustomerPrint(QWidget *parent)
    : CustomerReportOptions(
        [] {
            ReportOptionsWindow::Setup s = customerSetup(QStringLiteral("frmCustomerPrint"),
                                                         QStringLiteral("Travonel Customer Report Utility"),
                                                         QStringLiteral("Customer Title"),
                                                         QStringLiteral("Customer Report"));
            // Names the title box that the constructor body then picks up through titleBox().
            s.titleBox = QStringLiteral("txtCommitteeTitle");
            return s;
        }(),
        parent)
{
    txtCommitteeTitle = titleBox();
}

QString frmCustomerPrint::titleToShow() const
{
    // The kept title is offered only while customers are held and it is not the "?" placeholder;
    // otherwise the box starts empty.
    return CustomerTools::customersHeld() && keptTitle() != QLatin1String("?") ? keptTitle() : QString();
}

} // namespace zerv
