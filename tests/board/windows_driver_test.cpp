// The real driver backend on a machine without the board driver: SetupAPI finds no device.
#include <gtest/gtest.h>

#include "board_access.h"
#include "driver/windows_board_driver.h"

TEST(WindowsDriver, NoDeviceWithoutTheBoardDriver) {
    tarvik::WindowsBoardDriver driver;
    uint8_t count = 0xEE;
    driver.countDevices(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(driver.openInterface(0), nullptr);

    tarvik::BoardAccess lib(driver);
    uint8_t ports = 0xEE;
    EXPECT_EQ(lib.totalBoard(), 0);
    EXPECT_EQ(lib.getCardPortNum(0, &ports), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(ports, 0xEE);
}
