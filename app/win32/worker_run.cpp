#include "app/win32/worker_run.hpp"

#include <objbase.h>

#include <utility>

namespace stashkit {

namespace {

struct Job {
    WorkerRunControl& control;
    const std::function<void(RunControl&)>& work;
    std::exception_ptr error;
};

DWORD WINAPI Work(void* parameter) {
    auto& job = *static_cast<Job*>(parameter);
    // The shell's file operations want a single-threaded apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        job.work(job.control);
    } catch (...) {
        job.error = std::current_exception();
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return 0;
}

} // namespace

WorkerRunControl::WorkerRunControl(std::function<void(const RunNotice&)> show)
    : show_(std::move(show)), windowThread_(GetCurrentThreadId()),
      asked_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      answered_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WorkerRunControl::~WorkerRunControl() {
    CloseHandle(asked_);
    CloseHandle(answered_);
}

void WorkerRunControl::Tell(const RunNotice& notice) {
    if (!show_) {
        return;
    }
    // The work ran on the window's own thread (no thread could be had): show it here.
    if (GetCurrentThreadId() == windowThread_ || asked_ == nullptr || answered_ == nullptr) {
        show_(notice);
        return;
    }
    notice_ = notice;
    SetEvent(asked_);
    WaitForSingleObject(answered_, INFINITE);
}

void WorkerRunControl::ShowAsked() {
    const std::optional<RunNotice> notice = std::exchange(notice_, std::nullopt);
    try {
        if (notice) {
            show_(*notice);
        }
    } catch (...) {
        SetEvent(answered_); // the work must not wait for a box that will never close
        throw;
    }
    SetEvent(answered_);
}

std::exception_ptr RunOnWorker(HWND dialog, WorkerRunControl& control,
                               const std::function<void(RunControl&)>& work,
                               const std::function<void()>& tick, DWORD tickMs) {
    Job job{control, work, nullptr};
    HANDLE thread = CreateThread(nullptr, 0, Work, &job, 0, nullptr);
    if (thread == nullptr) {
        // No thread to be had: the work still gets done, with the window waiting for it.
        Work(&job);
        return job.error;
    }
    const HANDLE waits[] = {thread, control.Asked()};
    const DWORD waitCount = control.Asked() != nullptr ? 2 : 1;
    bool quit = false;
    WPARAM quitCode = 0;
    std::exception_ptr boxFailure;
    // A window flooded with messages would otherwise redraw its progress at each of them.
    ULONGLONG ticked = GetTickCount64();
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(waitCount, waits, tickMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) {
            break;
        }
        if (woke == WAIT_OBJECT_0 + 1) {
            // The box's own loop serves the window meanwhile.
            try {
                control.ShowAsked();
            } catch (...) {
                boxFailure = std::current_exception(); // the work goes on; it is reported after
            }
            continue;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
                continue;
            }
            if (IsWindow(dialog) && IsDialogMessageW(dialog, &message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (const ULONGLONG now = GetTickCount64(); now - ticked >= tickMs) {
            ticked = now;
            tick();
        }
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (quit) {
        PostQuitMessage(static_cast<int>(quitCode));
    }
    return job.error ? job.error : boxFailure;
}

} // namespace stashkit
