#pragma once

namespace eng {
class Node;
}

// Starts the gateways to the online services with the first scene, so that the advertising service is up
// and the analytics start-up check has settled long before the home page opens: the analytics object in
// the scene (kept across loads), the advertising manager and the social login.
void StartOnlineServices(eng::Node& scene);
