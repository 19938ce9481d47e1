#include "frame/CallbackTable.h"

namespace tintor {

std::atomic<S_MCC_CALLBACKS*> PAlgorithmCallBack{nullptr};

void initAlgoCallBack(S_MCC_CALLBACKS* table) {
    PAlgorithmCallBack.store(table);
}

namespace frame {

void reportStatus(T_ERROR_MCC code) {
    callApplication(&S_MCC_CALLBACKS::pfnOnError, code);
}

}  // namespace frame
}  // namespace tintor
