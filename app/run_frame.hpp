#pragma once
// The one way a run is carried out: the window is held modal for its length (its work and its
// closing boxes); the button a second click on which would start it again is disabled and the
// wait cursor shows meanwhile, and on every way out the button is enabled again and takes the
// focus. The work runs apart from the window's thread on copies of what it reads and hands
// back one result, which the window applies once the worker has ended. Boxes shown through the
// frame lift the wait cursor while they are open.

#include "app/run_panel_view.hpp"
#include "app/modal_state.hpp"
#include "app/run_kinds.hpp"
#include "platform/message_boxes.hpp"
#include "platform/run_control.hpp"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace stashkit {

class RunFrame : public MessageBoxes {
public:
    // `afterWork` runs on the window's thread once the work has ended: what the window shows
    // of the store (the undo item) is brought up to date.
    RunFrame(RunPanelView& view, MessageBoxes& boxes, ModalState& modal, RunKind kind,
             std::function<void()> afterWork = nullptr)
        : view_(view), boxes_(boxes), modal_(modal), kind_(kind), afterWork_(std::move(afterWork)),
          running_(modal, ModalState::Kind::Work) {
        if (const std::optional<MainButton> button = RunKindOf(kind_).button) {
            view_.SetButtonEnabled(*button, false);
            view_.SetBusy(true);
        }
    }
    ~RunFrame() override {
        if (const std::optional<MainButton> button = RunKindOf(kind_).button) {
            view_.SetBusy(false);
            view_.SetButtonEnabled(*button, true);
            view_.FocusButton(*button);
        }
    }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    // Runs `work(RunControl&)` apart from the window's thread and returns its result. `work`
    // owns copies of all it reads: nothing of the window's is reachable from it.
    template <class Work> auto Apart(Work work) -> std::invoke_result_t<Work&, RunControl&> {
        std::optional<std::invoke_result_t<Work&, RunControl&>> result;
        {
            const ModalState::ChangingFiles changing(modal_, RunKindOf(kind_).changesFiles);
            view_.RunApart(kind_, *this, [&result, &work](RunControl& control) {
                result.emplace(work(control));
            });
        }
        if (afterWork_) {
            afterWork_();
        }
        return std::move(*result);
    }

    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override {
        const bool busy = RunKindOf(kind_).button.has_value();
        if (busy) {
            view_.SetBusy(false);
        }
        const MsgResult result = boxes_.Show(text, caption, buttons, icon);
        if (busy) {
            view_.SetBusy(true);
        }
        return result;
    }

    // The run's closing messages, in order.
    void ShowAll(const std::vector<RunNotice>& notices) {
        for (const RunNotice& notice : notices) {
            ShowNotice(*this, notice);
        }
    }

private:
    RunPanelView& view_;
    MessageBoxes& boxes_;
    ModalState& modal_;
    RunKind kind_;
    std::function<void()> afterWork_;
    // The shell's file operations may pump messages even where no box is open.
    ModalState::Scope running_;
};

} // namespace stashkit
