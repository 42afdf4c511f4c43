-- Package list of the social layer: the offline friends' portraits, the social windows with their UI
-- descriptions and scenes, the list items, the social icon and their sprites.
name = "default"
filelist = {
    { name = "face1_image", filename = "/social/face1.png" },
    { name = "face2_image", filename = "/social/face2.png" },
    { name = "face3_image", filename = "/social/face3.png" },
    { name = "face4_image", filename = "/social/face4.png" },
    { name = "social_atlas", filename = "/social/social_atlas.png" },
    { name = "social_sprites", filename = "/social/social_sprites.lua" },
    { name = "loading_fb_xml", filename = "/social/loading_fb.xml" },
    { name = "social_list_xml", filename = "/social/social_list.xml" },
    { name = "request_item_xml", filename = "/social/request_item.xml" },
    { name = "user_item_left_xml", filename = "/social/user_item_left.xml" },
    { name = "user_item_bottom_xml", filename = "/social/user_item_bottom.xml" },
    { name = "facebook_message_wnd_ui", filename = "/social/facebook_message_wnd_ui.lua" },
    { name = "facebook_message_wnd_scene_xml", filename = "/social/facebook_message_wnd.xml" },
    { name = "requests_wnd_ui", filename = "/social/requests_wnd_ui.lua" },
    { name = "requests_wnd_scene_xml", filename = "/social/requests_wnd.xml" },
    { name = "help_random_friends_wnd_ui", filename = "/social/help_random_friends_wnd_ui.lua" },
    { name = "help_random_friends_wnd_scene_xml", filename = "/social/help_random_friends_wnd.xml" },
    { name = "friend_passed_wnd_ui", filename = "/social/friend_passed_wnd_ui.lua" },
    { name = "friend_passed_wnd_scene_xml", filename = "/social/friend_passed_wnd.xml" },
}
