// The photo mode driven frame by frame against a loopback photo feed host
// serving feeds shaped like the real one and small pictures. Shared by the
// photo mode's test files.
#pragma once

#include "core/display_info.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "io/png_write.h"
#include "layer/gl_layer.h"
#include "modes/flickr_mode.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "temp_dir.h"
#include "test_server.h"
#include "text/clock_text.h"
#include "text/outline_font.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

struct Photo {
    std::string title, src, description;
};

class FlickrModeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().keys.clear();
        shows.first().display.refreshRate = 10;
        shows.first().display.screenWidth = 1024;
        shows.first().display.screenHeight = 768;
        server.server.Get("/services/feeds/photos_public.gne", [this](const httplib::Request& request, httplib::Response& r) {
            auto found = feeds.find(request.get_param_value("tags"));
            if (found == feeds.end()) {
                r.status = 404;
                return;
            }
            r.set_content(found->second, "application/rss+xml");
        });
        server.serve("/a.jpg", fixture("pictures/photo_240x180.jpg"), "image/jpeg");
        server.serve("/b.png", fixture("pictures/top_red_bottom_green.png"), "image/png");
        server.serve("/page.jpg", "<html>not a picture</html>", "text/html");
        setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    }
    void TearDown() override {
        shows.first().shutDown();
        setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
        GlTest::TearDown();
    }
    // A feed shaped like the service's: the picture in the second paragraph of escaped HTML.
    void tag(const std::string& name, const std::vector<Photo>& photos) {
        std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" "
                           "xmlns:media=\"http://search.yahoo.com/mrss/\"><channel><title>t</title>\n";
        for (const auto& p : photos) {
            std::string src = p.src.rfind("/", 0) == 0 ? server.url(p.src) : p.src;
            feed += "<item><title>" + p.title + "</title><link>https://photos.example/1</link>\n<description>\t\t"
                    "&lt;p&gt;someone posted a photo:&lt;/p&gt;\n\n&lt;p&gt;&lt;a href=&quot;x&quot;&gt;&lt;img src=&quot;" +
                    src + "&quot; width=&quot;240&quot; height=&quot;180&quot; alt=&quot;a&quot; /&gt;&lt;/a&gt;&lt;/p&gt;\n\n";
            if (!p.description.empty()) feed += "&lt;p&gt;" + p.description + "&lt;/p&gt;";
            feed += "</description><media:content url=\"" + src + "\" type=\"image/jpeg\"/><media:thumbnail url=\"" +
                    src + "\"/></item>\n";
        }
        feeds[name] = feed + "</channel></rss>\n";
    }
    FLICKR_Mode& start(const std::string& tagLine) {
        std::ofstream(here.file("tarvo_feeds.txt")) << "[FLICKR_RSS:populartags]\n" << tagLine << "\n";
        return startSaverIn<FLICKR_Mode>(shows, here, kPhotoModeType, kTestWidth, kTestHeight);
    }
    FLICKR_Mode& mode() { return *static_cast<FLICKR_Mode*>(shows.first().currentMode()); }
    // Frames until `count` events: "card <tag>" when a title card begins, the
    // title of a photo when its turn begins.
    // `frameMs` paces the frames, for a count of frames that must leave the
    // loader time to fetch and decode whatever the machine's load.
    std::vector<std::string> run(std::size_t count, int maxFrames = 20000, int frameMs = 0) {
        std::vector<std::string> events;
        for (int frame = 0; frame < maxFrames && events.size() < count; ++frame) {
            if (frameMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
            shows.first().render();
            FLICKR_Mode& m = mode();
            // A hold cut short once the next photo has been asked for: the order is the same, in fewer frames.
            if (quickHolds)
                for (Slide& slide : m.slides) slide.hold = std::min(slide.hold, slide.hold < kHoldFrames ? 2 : kHoldFrames);
            if (m.titleActive && !wasCard) events.push_back("card " + m.tagName);
            bool turn = m.showPicture && m.pictureReady;
            int shown = turn ? m.currentSlide * 1000 + m.pictureNumber : -1;
            if (turn && shown != lastShown) events.push_back(m.slides[static_cast<std::size_t>(m.currentSlide)].title);
            lastShown = shown;
            wasCard = m.titleActive;
        }
        return events;
    }
    int liveTextures() {
        int live = 0;
        for (GLuint name = 1; name < 200; ++name) live += glIsTexture(name) ? 1 : 0;
        return live;
    }
    TestServer server;
    std::map<std::string, std::string> feeds;
    TempDir here;
    bool wasCard = false;
    bool quickHolds = false;
    int lastShown = -1;
    ShowSet shows;
};

using Events = std::vector<std::string>;
