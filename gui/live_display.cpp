// The main window's two timers: the selected meter's readings in the four panes (Timer1), and
// the meter list, its status balls and the CAN status picture (Timer2).
#include <cstdio>
#include <cstring>

#include "main_form.h"
#include "main_state.h"
#include "meter_api.h"
#include "reading_lines.h"

namespace velquor {
namespace {

// Room for 50 four-byte readings; the panes use the first 36, four groups of nine.
constexpr size_t kReadingBufferSize = 200;
constexpr int kGroups = 4;
constexpr int kPositions = 9;

// Reads reading number index as a little-endian 32-bit float, one byte at a time, so neither
// alignment nor host byte order matters; for example index 10 takes bytes 40 to 43.
float readingAt(const uint8_t* buffer, int index) {
    const uint8_t* b = buffer + index * 4;
    const uint32_t bits = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr int kImageGrey = 0;
constexpr int kImageGreen = 1;

}  // namespace

void TForm_Velquor::Timer1Timer() {
    // The timer is stopped while the board is read and the panes are refilled, so no new tick runs
    // until this one ends, and it is restarted at the end.
    Timer1.setEnabled(false);
    uint8_t buffer[kReadingBufferSize];
    // Zeroed so that when no meter is selected the panes show zero readings.
    std::memset(buffer, 0, sizeof buffer);
    if (SelectedPMIndex < PMIDCount) {
        uint16_t count = 0;
        pm().ReadAllData_BYTE(BoardID, PMIDList[SelectedPMIndex], &count, buffer);
    }
    for (int g = 0; g < kGroups; ++g) {
        char name[16];
        std::snprintf(name, sizeof name, "Memo%d", g + 1);
        auto& pane = component<forms::Memo>(name);
        pane.lines().clear();
        for (int k = 0; k < kPositions; ++k) {
            pane.lines().add(readingLine(EnglishLabels != 0, g, k, readingAt(buffer, g * kPositions + k)));
        }
    }
    Timer1.setEnabled(true);
}

void TForm_Velquor::Timer2Timer() {
    if (PMIDCount == 0) return;
    // The list is filled only while it is empty; activation and firmware reset clear it, so the
    // next tick rebuilds it from PMIDList.
    if (ListView_AllMeter.count() == 0) {
        for (int i = 0; i < PMIDCount; ++i) {
            char caption[16];
            std::snprintf(caption, sizeof caption, "ID = 0x%02X", PMIDList[i]);
            ListView_AllMeter.add(caption);
        }
    }
    for (int i = 0; i < PMIDCount && i < ListView_AllMeter.count(); ++i) {
        uint8_t status = 0xFF;
        const int rc = pm().GetPowerMeterStatus(BoardID, PMIDList[i], &status);
        // A meter shows green only when the status call succeeds and reports 0; any error leaves
        // it grey.
        ListView_AllMeter.setImageIndex(i, rc == PM_OK && status == 0 ? kImageGreen : kImageGrey);
    }
    uint8_t can = 0xFF;
    const int rc = pm().GetCANStatus(BoardID, &can);
    const bool ok = rc == PM_OK && can == 0;
    Image_CANOK.setVisible(ok);
    Image_CANFail.setVisible(!ok);
}

}  // namespace velquor
