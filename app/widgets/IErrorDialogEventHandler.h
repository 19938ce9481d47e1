#pragma once

#include <cstdint>

#include <QString>

namespace app::widgets {

// How the error pop-up was closed.
enum class ErrorPopUpCloseFlow : std::int32_t { CloseButton = 1, OkButton = 2 };

// Receives the error pop-up's report when the user closes it. The UI hub
// implements it; calls come on the GUI thread after the pop-up has hidden itself.
class IErrorDialogEventHandler {
public:
    virtual ~IErrorDialogEventHandler() = default;
    // `message` is the text the pop-up showed, `popupOrigin` the origin code it
    // was given, `popupCloseFlow` 1 for the close button and 2 for OK.
    virtual void handleErrorDialogOKEvent(const QString& message, std::int32_t popupOrigin,
                                          std::int32_t popupCloseFlow) = 0;
};

}  // namespace app::widgets
