#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;

namespace zerv {

class TextPrinter;

// The objective catalogue window: with its box ticked, Print prints the catalogue of every
// objective. The tick lasts only while the window stays active.
class frmObjCatalogue : public QWidget
{
    Q_OBJECT
public:
    explicit frmObjCatalogue(QWidget *parent = nullptr);

    QCheckBox *chkCurrentCatalogue = nullptr;
    // The seven report captions in the user's language.
    QStringList reportCaptions;

    // How a report is printed: the printer dialog (tests print to a file).
    std::function<bool(const TextPrinter &, QWidget *)> printReport;

    void LoadReportCaptions();
    // Prints the catalogue of all objectives; false when nothing was printed.
    bool PrintObjectiveCatalogue();
    void print();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace zerv
