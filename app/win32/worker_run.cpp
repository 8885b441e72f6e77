#include "app/win32/worker_run.hpp"

#include <objbase.h>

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
    bool quit = false;
    WPARAM quitCode = 0;
    // A window flooded with messages would otherwise redraw its progress at each of them.
    ULONGLONG ticked = GetTickCount64();
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(1, &thread, tickMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) {
            break;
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
    return job.error;
}

} // namespace stashkit
