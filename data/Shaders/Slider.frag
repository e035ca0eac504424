#version 330 core
// Volume bars: a rounded track filled from the left up to T (0 empty, 1 full) with a knob where the fill ends.
// Shapes are measured in pixels through the texture coordinate's screen derivatives, so the track and the knob
// stay round at any size of the bar. The texture (plain white) and the modulation colour tint the result.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform vec4 uModulationColor;
uniform float T;

layout(location = 0) out vec4 outColor;

void main()
{
    vec2 pixel = max(fwidth(vTexCoord), vec2(1e-6));
    vec2 size = 1.0 / pixel;
    vec2 p = vTexCoord * size;
    float radius = size.y * 0.5;
    float left = radius;
    float right = size.x - radius;
    float knob = mix(left, right, clamp(T, 0.0, 1.0));
    float mid = size.y * 0.5;

    // Track: a capsule from left to right, a little thinner than the knob, with a dark rim.
    float trackRadius = size.y * 0.3;
    float dx = max(max(left - p.x, p.x - right), 0.0);
    float track = length(vec2(dx, p.y - mid)) - trackRadius;
    float along = clamp((p.x - left) / max(right - left, 1.0), 0.0, 1.0);
    vec3 filled = mix(vec3(0.941, 0.627, 0.376), vec3(0.961, 0.914, 0.784), along);
    vec3 empty = vec3(0.27, 0.275, 0.43);
    vec3 colour = p.x <= knob ? filled : empty;
    colour = mix(colour, vec3(0.114, 0.106, 0.18), clamp(track + 3.0, 0.0, 1.0));
    vec4 result = vec4(colour, clamp(0.5 - track, 0.0, 1.0));

    // Knob: a cream disc with a navy ring.
    float disc = length(p - vec2(knob, mid)) - radius * 0.95;
    vec3 knobColour = mix(vec3(0.98, 0.953, 0.89), vec3(0.114, 0.106, 0.18), clamp(disc + 4.0, 0.0, 1.0));
    result = mix(result, vec4(knobColour, 1.0), clamp(0.5 - disc, 0.0, 1.0));

    outColor = result * texture(ts_diffuse, vTexCoord) * uModulationColor * vec4(1.0, 1.0, 1.0, vColor.a);
}
