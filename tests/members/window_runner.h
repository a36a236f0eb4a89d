#pragma once
// The members' window tests: each modal window is handed to a handler.
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

#include "support/modal_script.h"

namespace velmora::test {

// Each modal window is handed to the handler registered for its objectName.
class Runner {
public:
    Runner()
        : script_([this](QDialog &d) {
              shown << d.objectName();
              d.show();
              const auto it = handlers.find(d.objectName());
              const int r = it == handlers.end() ? int(QDialog::Rejected) : it.value()(d);
              d.hide();
              return r;
          })
    {}
    QHash<QString, std::function<int(QDialog &)>> handlers;
    QStringList shown;

private:
    test::ModalScript script_;
};

}  // namespace velmora::test
