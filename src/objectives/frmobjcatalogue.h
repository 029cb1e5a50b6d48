#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;

namespace zerv {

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

    void LoadReportCaptions();
    // Prints the catalogue of all objectives through the catalogue report service; false when
    // the model holds no objective or the report failed.
    bool PrintObjectiveCatalogue();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace zerv
