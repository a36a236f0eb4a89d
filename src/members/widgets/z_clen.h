#pragma once
// "Správa členov": the members list, from which every member operation
// starts: the writes, the filter panel and the quick search, the three
// selections, e-mail, the reports and the windows of the member's account,
// fees, tracked data and logbooks.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <functional>

#include "core/kit/list_window.h"
#include "members/member_list.h"
#include "members/member_selections.h"

namespace velmora {

// The windows of other parts of the program the list opens for a member.
// Each is filled where that window is built; a button whose opener is empty
// stays disabled. The list returns to the member afterwards.
struct MembersOpeners {
    // "Stavy konta": the member's balance history.
    std::function<void(const Db &, qint64 member, QWidget *parent)> balanceHistory;
    // "Všetkých" (member 0, standing on standOn's fees) and "Člena": the
    // fee overview.
    std::function<void(const Db &, qint64 member, qint64 standOn, QWidget *parent)> feeOverview;
    // "Všetky lety" (2), "Bezmotor." (0), "Motorové" (1): the logbook.
    std::function<void(const Db &, qint64 member, int kind, QWidget *parent)> logbook;
};
MembersOpeners &members_openers();

class Tz_clen : public ListWindow {
    Q_OBJECT
public:
    explicit Tz_clen(const Db &db, QWidget *parent = nullptr);
    QPushButton *kontoButton() const { return konto_; }
    QLabel *totalPanel() const { return total_; }
    // Reopens the list on the member (also when the write failed).
    void reopenOn(qint64 memberNumber);

    // The filter panel as the user set it, and setting it.
    MemberFilterChoices panelChoices() const;
    void setPanelChoices(const MemberFilterChoices &choices);
    void Aktivovat();
    void Deaktivovat();
    void quickSearch(const QString &text);
    QString selectionCaption() const { return selectionCaption_; }
    int feeYear() const { return feeYear_; }

    // The panel.
    QGroupBox *filterPanel;
    QLineEdit *typeId;
    QComboBox *typeBox, *gender;
    QCheckBox *moto, *bezmoto, *balon, *vlekar, *aktivny, *para, *aeromodel, *zavesne, *junior, *vMinuse, *bezPrislusnosti;
    QComboBox *rolaMoto, *rolaBezmoto, *rolaBalon;
    QPushButton *paidButton, *votingButton, *unpaidButton, *activateButton, *deactivateButton, *closePanelButton;
    QLineEdit *search;
    QLabel *highlightCaption;
    // The side buttons besides the base's.
    QPushButton *feesAllButton, *feesMemberButton, *mailMemberButton, *mailAllButton, *flightsAllButton, *flightsGliderButton,
        *flightsMotorButton, *historyButton, *filterButton, *reportButton, *settingsButton, *codeListButton, *detailsButton,
        *balancesReportButton, *memberReportButton;
    QMenu *popup;

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *sideButton(const QString &text, const char *name, const std::function<void()> &action);
    qint64 currentNumber() const;
    void showSelection(MemberSelection selection);
    // Any filter but the quick search's own replaces the search: its field
    // is emptied, so it never shows a search the list no longer applies.
    void replaceFilter(const QList<FilterCondition> &conditions);
    void votingRight();
    void paidMembership();
    void unpaidMembership();
    void mailAll();
    void printList();
    void printBalances();
    void printMember();
    QList<QSqlRecord> listedRecords() const;
    void refillTypes();
    void refreshFeeYear();

    QPushButton *konto_;
    QLabel *total_;
    bool shownOnce_ = false;
    QString selectionCaption_;
    int feeYear_ = 0;
};

// The menu item "Správa členov": the list, modal.
void show_members_list(const Db &db, QWidget *parent = nullptr);

}  // namespace velmora
