#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"
#include "organisation/departmentstore.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class CommandButton3D;
class EnhancedButton;
class MemoBox;
class NumberBox;

// The frame of the department views: each shows and edits one part of one department. The opener
// creates a view, hands it the department's title (setRecord) and shows it; the view finds its
// department on load and saves to that department only. A title changed in the title box is a
// checked rename of that department; a view opened for a title no department has adds one under
// the title in the box (after the re-add check).
class DeptView : public RecordView
{
    Q_OBJECT
public:
    // Quit: the status bar's table panel emptied, the window closed.
    void quitView();

    // The department the view works on: its title and row (0 when none was found).
    QString departmentTitle() const { return m_title; }
    qint64 departmentRow() const { return m_rowId; }

    QLineEdit *txtfrmDeptShowTitle = nullptr;
    QComboBox *cboOrgLayer = nullptr; // not on the address view
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    CommandButton3D *cmdEscape = nullptr;

protected:
    enum class Kind { Description, Swot, Pest, Address };
    DeptView(Kind kind, const QString &name, QWidget *parent);

    // Builds the frame around the view's own controls and link buttons.
    void buildFrame(QWidget *body, const QList<EnhancedButton *> &links);
    EnhancedButton *linkButton(const QString &name, const QString &caption, std::function<void()> handler);
    // The document library and the mail to the address given.
    EnhancedButton *documentsButton(const QString &caption);
    EnhancedButton *mailButton(std::function<QVariant()> address);
    // The title box and the type box, then the view's own boxes, from the department read.
    void display(const DepartmentRecord &department);
    // A column of the view's department as it was read; invalid when there is none.
    QVariant departmentValue(const QString &column) const;
    // Binds a box to a department column: its rule, width and empty value from the store.
    void bindColumn(QWidget *box, const QString &column, const QString &nullText);
    void bindCheck(QWidget *box, const QString &column, CheckRule rule);
    // The view's failure text and the ShowMessage style it is shown with.
    QString failureText() const;
    int failureStyle() const;
    // A long-text box: the text editor on a double-click (holding the view up or not), F7. Any
    // double-click silences the question on leaving the view until its next save or load.
    void installTextBox(MemoBox *box, bool editorWaits);

    void loadView() override;
    bool beginEdit() override;
    bool writeView() override;
    void showEditButtons() override;
    QString leaveQuestion() const override;
    bool asksWhenLeft() const override { return !m_textExpanded; }
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Kind m_kind;
    FieldBindings m_fields;

private:
    void fillTypeList();

    QString m_title;
    qint64 m_rowId = 0;
    std::optional<DepartmentRecord> m_department;
    QList<QWidget *> m_textViewports;
    bool m_textExpanded = false;
};

// The description view: title, type, mission, description, model path and three flags.
class frmDeptShow : public DeptView
{
    Q_OBJECT
public:
    explicit frmDeptShow(QWidget *parent = nullptr);

    MemoBox *txtfrmDeptShowMission = nullptr;
    MemoBox *txtDeptDesc = nullptr;
    QLineEdit *txtDeptModelPath = nullptr;
    QCheckBox *chkPublishWebPages = nullptr;
    QCheckBox *chkAssignBenefit = nullptr;
    QCheckBox *chkDeclareBenefit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The SWOT and PEST views: four texts and four scores, one of each a tab.
class DeptAnalysisView : public DeptView
{
    Q_OBJECT
public:
    QTabWidget *tabMission = nullptr;
    QList<MemoBox *> texts;
    QList<NumberBox *> scores;

protected:
    struct Topic
    {
        const char *tab;
        const char *box;
        const char *column;
        const char *nullText;
        const char *scoreBox;
        const char *scoreColumn;
    };
    DeptAnalysisView(Kind kind, const QList<Topic> &topics, QWidget *parent);
};

class frmDeptSWOT : public DeptAnalysisView
{
    Q_OBJECT
public:
    explicit frmDeptSWOT(QWidget *parent = nullptr);
};

class frmDeptPest : public DeptAnalysisView
{
    Q_OBJECT
public:
    explicit frmDeptPest(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The address view: contact, address block, numbers and web address; after a save it offers to
// copy the contact into the key-personnel table.
class frmDeptAddress : public DeptView
{
    Q_OBJECT
public:
    explicit frmDeptAddress(QWidget *parent = nullptr);

    QLineEdit *txtContact = nullptr;
    QList<QLineEdit *> txtAddress;
    QLineEdit *txtPostCode = nullptr;
    QLineEdit *txtTelephone = nullptr;
    QLineEdit *txtFAX = nullptr;
    QLineEdit *txtEMail = nullptr;
    QLineEdit *txtDeptURL = nullptr;
    QLineEdit *txtVATNo = nullptr;
    QLineEdit *txtRegistrationNo = nullptr;
    QLineEdit *txtSICCode = nullptr;

protected:
    void afterSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zerv
