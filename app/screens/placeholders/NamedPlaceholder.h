#pragma once

#include <memory>
#include <string>

#include <QString>

#include "shell/window/ScreenControllers.h"

class QLabel;
class QWidget;

namespace app::placeholders {

// A view that shows the name of the screen that will take its place, and a
// line of text below it.
class PlaceholderView {
public:
    explicit PlaceholderView(const std::string& name);
    ~PlaceholderView();
    QWidget* widget() const { return m_view.get(); }
    void setText(const QString& text);
    QString text() const;

private:
    std::unique_ptr<QWidget> m_view;
    QLabel* m_text;
};

// A screen that is only its name: the set-up tabs, settings and the
// calibration-reservation view until they are built.
class NamedPlaceholder final : public app::window::ISetupScreenController {
public:
    explicit NamedPlaceholder(const std::string& name) : m_view(name) {}
    QWidget* view() override { return m_view.widget(); }
    void initializeView(bool dropManualWhitePoint) override {
        ++initializations;
        lastDrop = dropManualWhitePoint;
    }
    int initializations = 0;
    bool lastDrop = false;

private:
    PlaceholderView m_view;
};

}  // namespace app::placeholders
