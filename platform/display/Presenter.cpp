/*
 * Keeps one presenter pointer, shared by the whole process.
 */
#include "platform/display/Presenter.h"

namespace platform {

namespace {
IPresenter* g_presenter = nullptr;
}

// Takes no ownership: the presenter replaced is not deleted.
void SetPresenter(IPresenter* presenter) { g_presenter = presenter; }

IPresenter* GetPresenter() { return g_presenter; }

}  // namespace platform
