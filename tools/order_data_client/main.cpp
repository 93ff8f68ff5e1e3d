// zentu-order-data [--socket PATH] ITEM...
//
// Prints the answer for each item on a line of its own, in the order asked. An item without
// data prints an empty line and a note on standard error, and the exit status is then 1; a
// service that cannot be reached gives status 2.
#include "platform/order_data_client.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kService = "ZentuDDE";
constexpr const char* kTopic = "Order";

int usage() {
    std::cerr << "usage: zentu-order-data [--socket PATH] ITEM...\n"
                 "Asks the running order entry program for items of the current saved order,\n"
                 "for example ORDERNUM, ORDERTOT, OUTDATE, CONTACT or BILLPHONE.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string socket;
    std::vector<std::string> items;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--socket" && i + 1 < argc) {
            socket = argv[++i];
        } else if (argument == "--help" || argument == "-h" || argument.starts_with("--")) {
            return usage();
        } else {
            items.push_back(argument);
        }
    }
    if (items.empty()) {
        return usage();
    }

    try {
        const std::filesystem::path path =
            socket.empty()
                ? zentu::platform::serviceSocketPath(zentu::platform::Environment(), kService)
                : std::filesystem::path(socket);
        zentu::platform::OrderDataClient client(path);
        client.initiate(kService, kTopic);
        int status = 0;
        for (const std::string& item : items) {
            const std::optional<std::string> answer = client.request(item);
            if (!answer) {
                std::cerr << "No data for " << item << ".\n";
                status = 1;
            }
            std::cout << answer.value_or("") << '\n';
        }
        client.terminate();
        return status;
    } catch (const zentu::platform::OrderDataError& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
}
