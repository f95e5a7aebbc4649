// The program's texts are filled at their full length.
#include <gtest/gtest.h>

#include <string>

#include "formatted_text.h"

namespace {

TEST(FormattedText, KeepsATextLongerThanAnyBufferWhole) {
    const std::string entry(5000, '1');
    EXPECT_EQ(velquor::formatted("The Meter Ratio ( %s ) is not a correct number. \r\n Please check again!!",
                                 entry.c_str()),
              "The Meter Ratio ( " + entry + " ) is not a correct number. \r\n Please check again!!");
    // What follows a long argument is filled in too.
    EXPECT_EQ(velquor::formatted("%s Error : %d", entry.c_str(), -1), entry + " Error : -1");
    EXPECT_EQ(velquor::formatted("%s", ""), "");
}

}  // namespace
