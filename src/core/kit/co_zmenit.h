#pragma once
// Td_co_zmenit: which font of a grid to change, the title font (0) or the
// data font (1).
#include <QDialog>

class QRadioButton;

namespace velmora {

class Td_co_zmenit : public QDialog {
    Q_OBJECT
public:
    explicit Td_co_zmenit(QWidget *parent = nullptr);
    int choice() const;  // 0 title font, 1 data font
    void setChoice(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *title_;
    QRadioButton *data_;
};

}  // namespace velmora
