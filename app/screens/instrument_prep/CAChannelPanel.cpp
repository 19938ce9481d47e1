/*
 * Lets the user choose a probe channel from a pop-up and switches the Initialize and Next buttons
 * to match. A worker job reads the channel list and posts it back to the panel, which fills the
 * pop-up and then asks for the channel in use. Initialize is off during loading and stays off
 * while no valid channel is shown.
 */
#include "screens/instrument_prep/CAChannelPanel.h"

#include <QMenu>
#include <QResizeEvent>

#include "platform/Logger.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "shell/Ports.h"

namespace app::prep {
namespace {

constexpr int kChannelCallSuccess = 30;

QString itemTitle(const std::string& channel) { return QString::fromLocal8Bit(channel); }

}  // namespace

CAChannelPanel::CAChannelPanel(ChannelPanelPorts ports, QWidget* parent)
    : QWidget(parent), m_ports(std::move(ports)), m_popUp(new widgets::KestPopUpButton(this)) {
    app::ports::audit("ChannelPanelPorts", m_ports);
    setObjectName(QStringLiteral("m_objViewCAChannelInfo"));
    m_popUp->setObjectName(QStringLiteral("m_objPopupButtonCAChannels"));
    resize(kPanelWidth, kPanelHeight);
    m_popUp->setEnabled(false);
    QObject::connect(m_popUp, &widgets::PaintedButton::actionTriggered, this,
                     [this] { btnCAChannelsDropdownClicked(); });
    hide();
}

// Posted calls test this flag as well as the pointer's life, so one that arrives during or after
// destruction does not touch the panel.
CAChannelPanel::~CAChannelPanel() { *m_alive = false; }

void CAChannelPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_popUp->setGeometry(0, (height() - kPopUpHeight) / 2, width(), kPopUpHeight);
}

void CAChannelPanel::buttons(bool initialize, bool next) {
    if (m_ports.enableInitialize) m_ports.enableInitialize(initialize);
    if (m_ports.enableNext) m_ports.enableNext(next);
}

void CAChannelPanel::retrieveAllChannelInfo() {
    show();
    m_popUp->setEnabled(false);
    buttons(false, false);
    m_filled = false;
    // The job works on copies of the ports; the captured panel pointer is used only in the posted
    // call, behind the life check.
    m_worker.add([fetch = m_ports.getAllChannelInfo, post = m_ports.post, alive = std::weak_ptr<bool>(m_alive),
                  this](std::stop_token stop) {
        std::array<std::string, kProbeChannelCount> texts;
        const int code = fetch ? fetch(texts) : -1;
        std::vector<std::string> channels;
        // On failure the empty list is still posted, and the panel then shows that there is
        // nothing to choose.
        if (code == kChannelCallSuccess) {
            channels.assign(texts.begin(), texts.end());
        } else {
            LV_LOG("ERROR: the probe channels could not be read (%d)", code);
        }
        if (stop.stop_requested() || !post) return;
        // The list travels by value; the panel may be gone when it arrives.
        post([alive, this, channels = std::move(channels)]() mutable {
            if (const auto live = alive.lock(); live && *live) updateUIForCAChannels(std::move(channels));
        });
    });
}

void CAChannelPanel::updateUIForCAChannels(std::vector<std::string> channels) {
    m_channels = std::move(channels);
    show();
    m_popUp->removeAllItems();
    // The separator takes index 0, so channel i sits at item i + 1 wherever an item is shown.
    m_popUp->insertSeparator(0);
    for (const std::string& channel : m_channels) {
        auto* item = new widgets::KestMenuItem(itemTitle(channel), m_popUp->menu());
        m_popUp->addItem(item);
    }
    m_filled = true;
    if (m_channels.empty()) {
        // Nothing to choose: no channel can be set, so Initialize stays off.
        m_popUp->setEnabled(false);
        m_shown.show(*m_popUp, -1);
        buttons(false, false);
        return;
    }
    m_popUp->setEnabled(true);
    buttons(true, false);
    // The first channel is shown provisionally; the query that follows replaces it or turns
    // Initialize off again.
    m_shown.show(*m_popUp, 1);
    retrieveSelectedChannelInfo();
}

void CAChannelPanel::retrieveSelectedChannelInfo() {
    std::string reply;
    const int code = m_ports.getSelectedChannelInfo ? m_ports.getSelectedChannelInfo(reply) : -1;
    // If the call fails, this 0 stands and the first channel stays shown with Initialize on. A
    // reply that yields no channel takes the refusal below instead.
    std::optional<int> channel = 0;
    if (code == kChannelCallSuccess) {
        channel = channelInUse(reply);
    } else {
        LV_LOG("ERROR: the channel in use could not be read (%d)", code);
    }
    // Channels count from 0: with three listed, 2 shows item 3, while 3 is refused.
    if (!channel || *channel >= static_cast<int>(m_channels.size())) {
        LV_LOG("The reported channel [%s] is not one of the %zu listed", reply.c_str(), m_channels.size());
        m_shown.show(*m_popUp, -1);
        buttons(false, false);
        return;
    }
    m_shown.show(*m_popUp, *channel + 1);
}

void CAChannelPanel::btnCAChannelsDropdownClicked() {
    // Nothing new chosen: the shown channel stays.
    if (const auto chosen = m_shown.newPick(*m_popUp)) handleCAChannelDropdownClickEvent(*chosen);
}

// Matches by title, so the first of two equal titles wins and an unknown title changes nothing. A
// match turns Initialize on, also after a refused reply, and turns Next off.
void CAChannelPanel::handleCAChannelDropdownClickEvent(const QString& title) {
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        if (itemTitle(m_channels[i]) != title) continue;
        m_shown.show(*m_popUp, static_cast<int>(i) + 1);
        buttons(true, false);
        return;
    }
}

QString CAChannelPanel::channelTitle() const { return m_popUp->title(); }

}  // namespace app::prep
