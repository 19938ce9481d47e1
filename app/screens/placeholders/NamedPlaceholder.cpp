#include "screens/placeholders/NamedPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace app::placeholders {

PlaceholderView::PlaceholderView(const std::string& name)
    : m_view(std::make_unique<QWidget>()), m_text(new QLabel(m_view.get())) {
    const QString title = QString::fromStdString(name);
    m_view->setObjectName(title);
    m_view->setAutoFillBackground(true);
    auto* heading = new QLabel(title, m_view.get());
    heading->setAlignment(Qt::AlignCenter);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setObjectName(QStringLiteral("text"));
    auto* layout = new QVBoxLayout(m_view.get());
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(m_text);
    layout->addStretch();
}

PlaceholderView::~PlaceholderView() = default;

void PlaceholderView::setText(const QString& text) { m_text->setText(text); }

QString PlaceholderView::text() const { return m_text->text(); }

}  // namespace app::placeholders
