#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "screens/validation_result/ValidationResultPages.h"
#include "screens/validation_result/ValidationResultPorts.h"
#include "screens/validation_result/ValidationResultTables.h"
#include "shell/window/ScreenControllers.h"

namespace app::validation {
class ValidationGraphs;
}

namespace app::validationresult {

class ValidationResultView;

// The validation result screen: the run's measured figures against the last
// calibration's target on the DICOM or the standard page, the graphs, the CIE
// chart and preview, the MaxCLL choice of HDR PQ runs, the report button and
// the way back. It reads its inputs once, lays out after a one-second pause on
// the platform clock and hands the automated-test duties its shown view.
class ValidationResultViewController final : public app::window::IResultScreenController {
public:
    ValidationResultViewController(ValidationResultInputs inputs, ValidationResultPorts ports);
    ~ValidationResultViewController() override;
    ValidationResultViewController(const ValidationResultViewController&) = delete;
    ValidationResultViewController& operator=(const ValidationResultViewController&) = delete;

    QWidget* view() override;
    void enableTracking(bool on) override;
    bool readDisplayState() const override { return m_opened; }

    // The layout decision and every filler; run once by the load.
    void setUpUI();
    bool isSetUp() const { return m_setUp; }

    const ResultLayout& layout() const { return m_layout; }
    int maxBrightness() const { return m_maxBrightness; }
    int graphTopLuminance() const { return m_graphTop; }
    QString backgroundImageName() const { return m_backgroundName; }
    QString reportName() const { return m_reportName; }
    const QStringList& maxCllTitles() const { return m_maxCllTitles; }
    // The PQ table the gain curve shows now; nothing when it shows none.
    std::optional<PqTableChoice> shownPqTable() const { return m_shownPqTable; }

    // The MaxCLL pop-up's action, and the choice of an entry by title.
    void onMaxCLLDropDownSelected();
    void handleMaxCLLDropDownSelection(const QString& title);

    void saveReportAction();
    void gotoMainAction();

private:
    void load();
    void applyTable(const TableTexts& texts, bool dicom);
    void updateChartViews();
    void updatePreview();
    void updateGraphBackgroundImage();
    void showPqTable(PqTableChoice choice);
    void fillMaxCll();
    std::optional<TableTargets> tableTargets() const;

    ValidationResultInputs m_inputs;
    ValidationResultPorts m_ports;
    std::shared_ptr<const ValidationResultInfo> m_result;
    std::unique_ptr<ValidationResultView> m_view;
    std::unique_ptr<validation::ValidationGraphs> m_graphs;
    ResultLayout m_layout;
    bool m_opened = false;
    bool m_setUp = false;
    bool m_shownOnce = false;
    int m_maxBrightness = 0;
    int m_graphTop = 200;
    QString m_backgroundName;
    QString m_reportName;
    QStringList m_maxCllTitles;
    // The entry the gain curve shows: the pop-up's own title already reads the pick when it acts.
    QString m_shownMaxCllTitle;
    std::optional<PqTableChoice> m_shownPqTable;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::validationresult
