#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/qt/SerialWorkQueue.h"
#include "screens/instrument_prep/ChannelNumbers.h"
#include "screens/instrument_prep/ShownPopUpItem.h"

namespace app::widgets {
class KestPopUpButton;
}

namespace app::prep {

// The manager's channel calls (30 is success) and the screen's step buttons.
struct ChannelPanelPorts {
    std::function<int(std::array<std::string, kProbeChannelCount>& channels)> getAllChannelInfo;
    std::function<int(std::string& channel)> getSelectedChannelInfo;
    std::function<void(bool on)> enableInitialize;
    std::function<void(bool on)> enableNext;
    // Runs `task` on the GUI thread after what is queued there.
    std::function<void(std::function<void()> task)> post;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("getAllChannelInfo", getAllChannelInfo);
        visit("getSelectedChannelInfo", getSelectedChannelInfo);
        visit("enableInitialize", enableInitialize);
        visit("enableNext", enableNext);
        visit("post", post);
    }
};

// The CA-410's probe-channel panel ("m_objViewCAChannelInfo"): the pop-up
// "m_objPopupButtonCAChannels" lists the 100 channel texts (item 0 a
// separator, channel i at item i + 1), shows the channel in use and takes the
// user's pick. The pop-up's title is the chosen channel.
class CAChannelPanel final : public QWidget {
public:
    // The panel's size until its container sizes it; the pop-up fills its width.
    static constexpr int kPanelWidth = 300;
    static constexpr int kPanelHeight = 30;
    static constexpr int kPopUpHeight = 30;

    explicit CAChannelPanel(ChannelPanelPorts ports, QWidget* parent = nullptr);
    ~CAChannelPanel() override;

    // The preparation: shows the panel with the pop-up and both buttons off,
    // reads the channel texts on a worker and fills the panel on the GUI thread.
    void retrieveAllChannelInfo();
    // Fills and shows the panel, then shows the channel in use. An empty list
    // selects nothing and leaves Initialize off.
    void updateUIForCAChannels(std::vector<std::string> channels);
    // Selects the channel the instrument uses (channel 0 when it cannot say);
    // a channel outside the list selects nothing and turns Initialize off.
    void retrieveSelectedChannelInfo();
    // The pop-up's action: acts only when the chosen title differs from the shown one.
    void btnCAChannelsDropdownClicked();
    void handleCAChannelDropdownClickEvent(const QString& title);

    QString channelTitle() const;
    widgets::KestPopUpButton* popUpButton() const { return m_popUp; }
    const std::vector<std::string>& channels() const { return m_channels; }
    // The channel texts have been read and filled in.
    bool isFilled() const { return m_filled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buttons(bool initialize, bool next);

    ChannelPanelPorts m_ports;
    widgets::KestPopUpButton* m_popUp;
    std::vector<std::string> m_channels;
    ShownPopUpItem m_shown;
    bool m_filled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    platform::qt::SerialWorkQueue m_worker;  // last: joined first
};

}  // namespace app::prep
