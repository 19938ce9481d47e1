#pragma once

#include <memory>
#include <string>

#include "StandardTabBench.h"
#include "screens/setup/DICOMViewController.h"

// The DICOM tab on the standard tab's bench: the same hub, catalogue, facade,
// preference file and notification centre, with the DICOM menu current.
class DicomTabBench : public StandardTabBench {
public:
    explicit DicomTabBench(std::optional<std::string> model, std::vector<std::string> instruments = {"Header", "LabMeter"});
    ~DicomTabBench();

    // The catalogued model whose DICOM slider is `variant` and whose record passes `test`.
    static std::string dicomModel(app::setup::BrightnessSliderVariant variant,
                                  const std::function<bool(const app::models::T_S_MONITOR_MODEL_INFORMATION&)>& test =
                                      [](const auto&) { return true; });

    // Connects an invented model "TEST-DICOM" whose record is the bench model's, changed by `change`.
    void useChangedModel(const std::function<void(app::models::T_S_MONITOR_MODEL_INFORMATION&)>& change);

    // Builds the tab (its load runs initializeView with true).
    app::setup::DICOMViewController& dicom();
    template <class T>
    T* dicomChild(const char* name) const {
        return m_dicom->view()->template findChild<T*>(QString::fromLatin1(name));
    }

    // What the engine renders previews for (picture name, parameters), and the temperature it finds for any white point.
    std::vector<std::pair<std::string, _SMOCAParamSet>> previews;
    double whitePointTemperature = 6012.7;

private:
    std::unique_ptr<app::setup::DICOMViewController> m_dicom;
};
