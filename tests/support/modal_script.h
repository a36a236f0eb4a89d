#pragma once
// Fills in and confirms the modal windows of a test in place of a user.
#include "core/kit/modal.h"

namespace velmora::test {

// Installs the runner for the life of the object.
class ModalScript {
public:
    explicit ModalScript(ModalRunner runner) : saved_(modal_runner()) { modal_runner() = std::move(runner); }
    ~ModalScript() { modal_runner() = saved_; }
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

private:
    ModalRunner saved_;
};

}  // namespace velmora::test
