#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"
#include "kpi/kpistore.h"

#include <QHash>

#include <memory>
#include <QSize>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;
class NumberBox;
struct DataStatus;

// The frame of the small windows that show one aspect of one KPI. The opener creates a new window,
// hands it the KPI's name (and a second text) and shows it; the window finds its KPI on load and
// saves to that KPI only, whatever its title box holds: it edits the KPI, adds it only when no
// KPI has the name, and refuses one marked deleted. Print opens the KPI print options, Docs the
// document library (browsing only), Quit closes without a question; F7 and a double-click give the
// description box the text tools.
class KpiDetailWindow : public RecordView
{
    Q_OBJECT
public:
    // The KPI the window was opened for.
    QString kpiName() const { return recordKey(); }
    void quitView();

    QLineEdit *txtKPITitle = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdEdit = nullptr; // null on the objectives window
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    struct Frame
    {
        QString form;
        QString caption;      // designed caption; ":- " follows it for a named KPI
        QString emptyCaption; // for an empty name ("" keeps the caption)
        QSize twips;          // width x height; empty: the laid-out size
        bool editable = true;
        QString printCaption = QStringLiteral("&Print");
    };
    KpiDetailWindow(const Frame &frame, QWidget *parent);

    // Lays the title box, the window's own body and the buttons out.
    void buildFrame(QWidget *body);
    // The description box gets the text editor and the F7 spell check.
    void useDescriptionBox(QWidget *box);

    // The window's own display after the frame's load: the KPI as read, none when no KPI has the name.
    virtual void showKpi(const std::optional<KpiRecord> &kpi) = 0;
    // Reads the window's KPI and shows it; what the boxes then hold is what a save compares with.
    void showStoredKpi();
    // The KPI's row as the window showed it (none when there was none).
    const std::optional<RecordValues> &shownRow() const { return m_shownRow; }

    // Shows a field in a text box; a Null field shows the placeholder, which a save leaves out.
    void showText(QWidget *box, const QVariant &value, const QString &nullText);
    void showPlaceholder(QWidget *box, const QString &text);
    // The box's text to store, invalid while it still shows what it was shown with (or its placeholder).
    QVariant typedText(QWidget *box) const;
    // Whether the user changed the box since the record was shown.
    bool boxChanged(const QWidget *box) const { return m_boxes.changed(box); }

    // Saves through the store and reports a refusal; false keeps the edit.
    bool saveFields(const std::function<void()> &save);

    void loadView() override;
    bool beginEdit() override;
    QString leaveQuestion() const override { return {}; }
    void activated() override;
    void showBrowseButtons() override;
    void showEditButtons() override;

    const Frame m_frame;
    qint64 m_rowId = 0;
    // Boxes that were set but are not typed into while editing.
    QList<QWidget *> m_lockedWhileEditing;

private:
    void openDocuments();
    void openPrint();

    QHash<QWidget *, QString> m_placeholders;
    ShownBoxes m_boxes;
    std::optional<RecordValues> m_shownRow;
};

// How one KPI is measured: method, expressed as, period, technique and the recording mode.
class frmKPIMethod : public KpiDetailWindow
{
    Q_OBJECT
public:
    explicit frmKPIMethod(QWidget *parent = nullptr);

    MemoBox *txtKPIMethod = nullptr;
    QLineEdit *txtKPIExpressedAs = nullptr;
    QComboBox *cboSeries = nullptr;
    QComboBox *cboTechnique = nullptr;
    QCheckBox *chkRecordScore = nullptr;
    QCheckBox *chkRecordInstance = nullptr;

protected:
    void showKpi(const std::optional<KpiRecord> &kpi) override;
    bool writeView() override;
};

// One KPI's risk analysis with its sponsor and parent KPI.
class frmKPIValidation : public KpiDetailWindow
{
    Q_OBJECT
public:
    explicit frmKPIValidation(QWidget *parent = nullptr);

    QLineEdit *txtKPIDeptTitle = nullptr;
    MemoBox *txtKPIBadnessCheck = nullptr;
    QComboBox *cboKPIList = nullptr;

protected:
    void showKpi(const std::optional<KpiRecord> &kpi) override;
    bool writeView() override;
};

// The score guide of one KPI (also the indicator description window): aim, perspective, target,
// best and worst cases, the current status, the recording mode and the survey flags; opened for a
// department, the KPI's weighting on that department's score card.
class KpiScoreGuide : public KpiDetailWindow
{
    Q_OBJECT
public:
    explicit KpiScoreGuide(const QString &form, QWidget *parent = nullptr);

    bool showsWeighting() const { return m_weighting; }

    MemoBox *txtKPIDesc = nullptr;
    QLineEdit *txtKPIQuadrant = nullptr;
    QLineEdit *txtKPITarget = nullptr;
    QLineEdit *txtKPIUpper = nullptr;
    QLineEdit *txtKPILower = nullptr;
    QLineEdit *txtAnticipatedMinimum = nullptr;
    QLineEdit *txtAnticipatedMaximum = nullptr;
    QLabel *picCurrentStatus = nullptr;
    QCheckBox *chkRecordScore = nullptr;
    QCheckBox *chkRecordInstance = nullptr;
    QCheckBox *chkEFQM = nullptr;
    QCheckBox *chkInternal = nullptr;
    QCheckBox *chkBenchmarked = nullptr;
    QCheckBox *chkCustomer = nullptr;
    QCheckBox *chkPeople = nullptr;
    QCheckBox *chkSociety = nullptr;
    QLabel *lblWeighting = nullptr;
    NumberBox *pvnWeighting = nullptr;

protected:
    void showKpi(const std::optional<KpiRecord> &kpi) override;
    bool writeView() override;

private:
    QList<std::pair<QCheckBox *, QString>> flags() const;
    bool m_weighting = false;
    std::optional<double> m_shownWeighting; // the score card weighting as shown
};

// The data status of one KPI placed on a department's process model under a parent process.
class frmKPIDataStatus : public KpiDetailWindow
{
    Q_OBJECT
public:
    explicit frmKPIDataStatus(QWidget *parent = nullptr);

    // The department, the parent process and the KPI; before the window is shown.
    void SetData(const QString &dept, const QString &parent, const QString &kpi);

    MemoBox *txtKPIDesc = nullptr;
    QComboBox *cboCollectDeliver = nullptr;
    QLineEdit *txtKPIQuadrant = nullptr;

protected:
    void showKpi(const std::optional<KpiRecord> &kpi) override;
    bool writeView() override;
    // Report, Docs and Quit stay while editing.
    void showEditButtons() override;

private:
    QString m_dept;
    QString m_parent;
    std::shared_ptr<const DataStatus> m_status; // as shown; none when there was none
};

// The objectives one KPI supports through the departments whose score cards hold it.
class frmKPIObj : public KpiDetailWindow
{
    Q_OBJECT
public:
    explicit frmKPIObj(QWidget *parent = nullptr);

    Grid *grdObjective = nullptr;

protected:
    void showKpi(const std::optional<KpiRecord> &kpi) override;
    bool writeView() override { return true; }

private:
    void openObjective(int row);
};

} // namespace zerv
