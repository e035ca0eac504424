{
    "FragShader": "GlitchEffectscopia.frag",
    "VtxShader": "VertexTransform.vert"
}
